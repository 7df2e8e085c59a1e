# Writes the credits file shipped with the game from the files that hold the facts, so that it
# never falls behind them: the picture sources (assets/puzzles/SOURCES.md), the attribution of the
# test puzzles (tests/data/webpbn/README.md) and the licence texts that the pictures made from
# font glyphs are shipped under: the Apache License for Material Icons, the SIL Open Font
# License for Font Awesome.
#   cmake -DHEAD=... -DSOURCES=... -DWEBPBN=... -DAPACHE=... -DOFL=... -DOUT=... -P make_credits.cmake
file(READ "${HEAD}" head)
file(READ "${SOURCES}" sources)
file(READ "${APACHE}" apache)
file(READ "${OFL}" ofl)

# The copyright lines of the two fonts, kept with their licence texts.
set(material_copyright "Material Icons: Copyright 2014-2020 Material Design Authors (Google).")
set(awesome_copyright "Font Awesome 4.7: Copyright 2012-2018 Dave Gandy (http://fontawesome.io).")

# A section listing the pictures made from one font: the picture rows whose font key is KEY.
function(font_section key font licence copyright out)
  file(STRINGS "${SOURCES}" rows REGEX "^\\|.*\\|[ ]*${key} U\\+[0-9A-Fa-f]+")
  set(note "")
  if(sources MATCHES "${font}" AND NOT rows)
    # The table changed its form: the full list below still names every picture and its font.
    message(WARNING "${SOURCES} names ${font} but no picture row with the key ${key} was found")
    set(note "(see the pictures whose font is ${font} in the sources below)\n")
  endif()
  set(title "Pictures made from ${font} (${licence})")
  string(LENGTH "${title}" length)
  string(REPEAT "-" ${length} rule)
  set(text "${title}\n${rule}\n\n")
  string(APPEND text "These puzzle pictures are made from glyphs of the ${font} font. Each was made by rendering\n")
  string(APPEND text "the named glyph into a grid of cells (a cell filled when enough of it is covered) and\n")
  string(APPEND text "touching up cells as listed, and is shipped as a scrambled puzzle file of the game. They are\n")
  string(APPEND text "distributed under the ${licence}; its text follows the sources below, under\n")
  string(APPEND text "the font's copyright line:\n\n  ${copyright}\n\n")
  string(APPEND text "| N | Picture | Size | Font, glyph | Changes |\n|---|---|---|---|---|\n")
  foreach(row IN LISTS rows)
    string(APPEND text "${row}\n")
  endforeach()
  string(APPEND text "${note}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
font_section(MI "Material Icons" "Apache License 2.0" "${material_copyright}" material)
font_section(FA "Font Awesome" "SIL Open Font License 1.1" "${awesome_copyright}" awesome)

set(webpbn "")
if(EXISTS "${WEBPBN}")
  file(READ "${WEBPBN}" webpbn_text)
  set(webpbn "Test puzzles of the source tree\n------------------------------\n\n")
  string(APPEND webpbn "The source tree's tests use three puzzles that are not shipped with the game; ")
  string(APPEND webpbn "their attribution\n(tests/data/webpbn/README.md):\n\n${webpbn_text}\n")
endif()

file(WRITE "${OUT}" "${head}${material}\n${awesome}\n${webpbn}\nSources of the puzzle pictures\n")
file(APPEND "${OUT}" "==============================\n\n(assets/puzzles/SOURCES.md of the source tree)\n\n")
file(APPEND "${OUT}" "${sources}\n\nApache License 2.0\n==================\n\n${material_copyright}\n${apache}")
file(APPEND "${OUT}" "\n\nSIL Open Font License 1.1\n=========================\n\n${awesome_copyright}\n\n${ofl}")
