# Writes the credits file shipped with the game from the files that hold the facts, so that it
# never falls behind them: the picture sources (assets/puzzles/SOURCES.md), the attribution of the
# test puzzles (tests/data/webpbn/README.md) and the Apache License text that the pictures made
# from Material Icons are shipped under.
#   cmake -DHEAD=... -DSOURCES=... -DWEBPBN=... -DAPACHE=... -DOUT=... -P make_credits.cmake
file(READ "${HEAD}" head)
file(READ "${SOURCES}" sources)
file(READ "${APACHE}" apache)

# The pictures rendered from Material Icons: the table rows whose font key is MI.
file(STRINGS "${SOURCES}" material_rows REGEX "^\\|.*\\|[ ]*MI U\\+[0-9A-Fa-f]+")
set(material_note "")
if(sources MATCHES "Material Icons" AND NOT material_rows)
  # The table changed its form: the full list below still names every picture and its font.
  message(WARNING "${SOURCES} names Material Icons but no picture row with the key MI was found")
  set(material_note "(see the pictures whose font is Material Icons in the sources below)\n")
endif()
set(material "Pictures made from Material Icons (Apache License 2.0)\n")
string(APPEND material "------------------------------------------------------\n\n")
string(APPEND material "These puzzle pictures are changed works of the Material Icons font by Google. Each was made by\n")
string(APPEND material "rendering the named glyph into a grid of cells (a cell filled when enough of it is covered) and\n")
string(APPEND material "touching up cells as listed, and is shipped as a scrambled puzzle file of the game. They are\n")
string(APPEND material "distributed under the Apache License 2.0, whose text ends this file.\n\n")
string(APPEND material "| N | Picture | Size | Font, glyph | Changes |\n|---|---|---|---|---|\n")
foreach(row IN LISTS material_rows)
  string(APPEND material "${row}\n")
endforeach()
string(APPEND material "${material_note}")

set(webpbn "")
if(EXISTS "${WEBPBN}")
  file(READ "${WEBPBN}" webpbn_text)
  set(webpbn "Test puzzles of the source tree\n------------------------------\n\n")
  string(APPEND webpbn "The source tree's tests use three puzzles that are not shipped with the game; ")
  string(APPEND webpbn "their attribution\n(tests/data/webpbn/README.md):\n\n${webpbn_text}\n")
endif()

file(WRITE "${OUT}" "${head}${material}\n${webpbn}\nSources of the puzzle pictures\n")
file(APPEND "${OUT}" "==============================\n\n(assets/puzzles/SOURCES.md of the source tree)\n\n")
file(APPEND "${OUT}" "${sources}\n\nApache License 2.0\n==================\n${apache}")
