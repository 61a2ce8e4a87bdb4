// SPDX-License-Identifier: GPL-3.0-or-later
// The voice's module: the clip player and the sound server's client it links.
#include "learn/clip_player.h"
#include "learn/modules.h"

learn::ClipOutput *tirasolNewClipPlayer()
{
    return new learn::ClipPlayer;
}
