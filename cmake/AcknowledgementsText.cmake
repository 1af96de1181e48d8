# Writes the acknowledgements of the settings pages (a property list of
# group rows, each a label and a footer text) as plain text for the
# documentation folder, so that the list has one source.
#   cmake -DPLIST=Acknowledgements.plist -DOUTPUT=ACKNOWLEDGEMENTS -P AcknowledgementsText.cmake
file(READ ${PLIST} plist)
string(REGEX MATCHALL "<key>label</key>[ \t\r\n]*<string>[^<]*</string>[ \t\r\n]*<key>footerText</key>[ \t\r\n]*<string>[^<]*</string>"
       rows "${plist}")
if(NOT rows)
  message(FATAL_ERROR "${PLIST} has no acknowledgement rows")
endif()
set(text "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE ".*<key>label</key>[ \t\r\n]*<string>([^<]*)</string>.*" "\\1" label "${row}")
  string(REGEX REPLACE ".*<key>footerText</key>[ \t\r\n]*<string>([^<]*)</string>.*" "\\1" footer "${row}")
  foreach(entity IN ITEMS "&lt;;<" "&gt;;>" "&quot;;\"" "&apos;;'" "&amp;;&")
    list(GET entity 0 name)
    list(GET entity 1 character)
    string(REPLACE "${name}" "${character}" label "${label}")
    string(REPLACE "${name}" "${character}" footer "${footer}")
  endforeach()
  string(APPEND text "${label}\n    ${footer}\n\n")
endforeach()
string(STRIP "${text}" text)
file(WRITE ${OUTPUT} "Orrery: acknowledgements\n\n${text}\n")
