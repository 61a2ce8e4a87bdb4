# SPDX-License-Identifier: GPL-3.0-or-later
# tst_command_line runs the real executable, which must be built first, and
# checks its --version against the project's version.
add_dependencies(tst_command_line tirasol)
target_compile_definitions(tst_command_line PRIVATE TIRASOL_VERSION="${PROJECT_VERSION}")
