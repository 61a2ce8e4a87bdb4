// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gif_file.h"

#include <stdexcept>
#include <vector>

namespace {

// Reads the bytes in order through a cursor that only moves forward. Every read past the end
// throws std::runtime_error, so parseGif needs no length checks of its own. It holds a reference
// to the array, so the array must outlive the reader.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    int byte()
    {
        if (atEnd())
            throw std::runtime_error("file ends too soon");
        // The cast to quint8 keeps bytes from 0x80 up positive, since QByteArray holds plain char;
        // without it 0xFF could read as -1.
        return quint8(m_bytes[m_pos++]);
    }
    // GIF stores 16-bit numbers low byte first, so bytes 0x40 0x01 give 0x40 | 0x01 << 8 = 320.
    int word()
    {
        // The low byte is read into its own variable because the order of two byte() calls inside
        // one expression is not fixed.
        const int low = byte();
        return low | byte() << 8;
    }
    QByteArray take(qsizetype count)
    {
        if (m_pos + count > m_bytes.size())
            throw std::runtime_error("file ends too soon");
        const QByteArray part = m_bytes.mid(m_pos, count);
        m_pos += count;
        return part;
    }
    // Joins a chain of sub-blocks, each a size byte and then that many bytes, up to a size byte of
    // zero: 03 a b c 01 d 00 gives abcd.
    QByteArray subBlocks()
    {
        QByteArray data;
        for (int size = byte(); size != 0; size = byte())
            data += take(size);
        return data;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

QList<QRgb> readPalette(ByteReader &in, int flags)
{
    QList<QRgb> palette;
    // The low three bits of the flags give the palette size as 2 << n entries: 0 gives 2 and 7
    // gives 256, each entry being three bytes.
    for (int i = 0; i < 2 << (flags & 7); ++i) {
        // Red and green go into variables first so the three reads happen in file order; function
        // arguments have no fixed order of evaluation.
        const int r = in.byte();
        const int g = in.byte();
        palette << qRgb(r, g, in.byte());
    }
    return palette;
}

// Variable-width LZW as GIF uses it: codes packed from the low bit up, a
// clear code that restarts the table, and the table capped at 4096 entries.
QByteArray decodeLzw(const QByteArray &data, int minimumCodeSize)
{
    // With a minimum size of 8 the clear code is 256 and the end code 257; sizes outside 2..8 are
    // refused.
    if (minimumCodeSize < 2 || minimumCodeSize > 8)
        throw std::runtime_error("bad LZW code size");
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;
    // Each entry is a prefix code plus one last byte. A prefix of -1 marks a root code and ends
    // the walk below. firstByte gives a new entry's first byte without walking its chain.
    std::vector<int> prefix(4096, -1);
    std::vector<quint8> suffix(4096, 0);
    std::vector<quint8> firstByte(4096, 0);
    for (int i = 0; i < clearCode; ++i)
        suffix[i] = firstByte[i] = quint8(i);

    QByteArray out;
    std::vector<quint8> stack;
    // Codes start one bit wider than the minimum size, so that the clear and end codes fit.
    int codeSize = minimumCodeSize + 1;
    int nextCode = endCode + 1;
    int previous = -1;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    qsizetype pos = 0;
    for (;;) {
        while (bitCount < codeSize) {
            if (pos >= data.size())
                throw std::runtime_error("LZW data ends without an end code");
            // At most 11 bits wait when a byte is added, so the 32-bit buffer never overflows.
            bitBuffer |= quint32(quint8(data[pos++])) << bitCount;
            bitCount += 8;
        }
        const int code = int(bitBuffer & ((1u << codeSize) - 1));
        bitBuffer >>= codeSize;
        bitCount -= codeSize;

        // A clear code resets the width and the next code. Old entries stay in the arrays, but a
        // code above nextCode is refused, so only rebuilt entries can be reached.
        if (code == clearCode) {
            codeSize = minimumCodeSize + 1;
            nextCode = endCode + 1;
            previous = -1;
            continue;
        }
        if (code == endCode)
            return out;
        // After a start or a clear, the first code must be a root code. It is written as is, and
        // no entry is made for it.
        if (previous < 0) {
            if (code >= clearCode)
                throw std::runtime_error("LZW starts with an unknown code");
            out += char(code);
            previous = code;
            continue;
        }
        if (code > nextCode || (code == nextCode && nextCode >= 4096))
            throw std::runtime_error("LZW code out of range");
        // The one code the decoder cannot know yet is the one about to be made.
        const quint8 first = code < nextCode ? firstByte[code] : firstByte[previous];
        // The new entry is previous's string plus the first byte of code's string. When code
        // equals nextCode, that byte is previous's own first byte, so a previous of "ab" makes
        // "aba". At 4096 entries the table stops growing, and codes stay 12 bits wide until a
        // clear code.
        if (nextCode < 4096) {
            prefix[nextCode] = previous;
            suffix[nextCode] = first;
            firstByte[nextCode] = firstByte[previous];
            ++nextCode;
            // The width grows when nextCode reaches the next power of two. With a minimum size of
            // 2, codes are 3 bits wide and become 4 bits once nextCode reaches 8.
            if (nextCode == 1 << codeSize && codeSize < 12)
                ++codeSize;
        }
        // Walking from code back to its root yields the bytes last to first, so they are stacked
        // and then written in reverse. When code was nextCode, its entry is already stored by this
        // point.
        stack.clear();
        for (int c = code; c >= 0; c = prefix[c])
            stack.push_back(suffix[c]);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            out += char(*it);
        previous = code;
    }
}

} // namespace

// Walks the header, the screen descriptor and any global palette, then the blocks up to the
// trailer or the end of the bytes. Later images are still decoded, so bad data in them throws, and
// they are counted in frames; only the first image's rectangle, flags and indexes are kept.
GifFile parseGif(const QByteArray &bytes)
{
    GifFile gif;
    ByteReader in(bytes);
    // The six signature bytes are stored unchecked, for a test to compare.
    gif.signature = in.take(6);
    gif.canvasWidth = in.word();
    gif.canvasHeight = in.word();
    const int screenFlags = in.byte();
    in.byte(); // background colour
    in.byte(); // pixel aspect
    // Bit 0x80 of the screen flags says a global palette follows.
    if (screenFlags & 0x80)
        gif.globalPalette = readPalette(in, screenFlags);

    while (!in.atEnd()) {
        const int introducer = in.byte();
        // 0x3B is the GIF trailer; any bytes after it are not read.
        if (introducer == 0x3B) {
            gif.trailerSeen = true;
            break;
        }
        // 0x21 starts an extension: a label byte, then sub-blocks. Only a graphic control
        // extension, 0xF9, with four data bytes and bit 0 set yields transparentIndex, taken from
        // its fourth byte. A later one overwrites an earlier one.
        if (introducer == 0x21) {
            const int label = in.byte();
            const QByteArray data = in.subBlocks();
            if (label == 0xF9 && data.size() == 4 && (data[0] & 1))
                gif.transparentIndex = quint8(data[3]);
            continue;
        }
        // 0x2C starts an image descriptor; any other introducer throws.
        if (introducer != 0x2C)
            throw std::runtime_error("unknown block");
        const int left = in.word();
        const int top = in.word();
        const int width = in.word();
        const int height = in.word();
        const int imageFlags = in.byte();
        // A local palette is read only to step past it; the flag is kept below.
        if (imageFlags & 0x80)
            readPalette(in, imageFlags);
        const int codeSize = in.byte();
        const QByteArray pixels = decodeLzw(in.subBlocks(), codeSize);
        // The post-increment makes this true only for the first image.
        if (gif.frames++ == 0) {
            gif.imageRect = QRect(left, top, width, height);
            // Bit 0x40 of the image flags is the interlace bit.
            gif.interlaced = imageFlags & 0x40;
            gif.localPalette = imageFlags & 0x80;
            gif.indexes = pixels;
        }
    }
    return gif;
}
