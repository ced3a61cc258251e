# Writes ${input}, UTF-8 text, to ${output} in Windows-1252 with Windows line ends, as Windows
# programs and the module read their settings files. Run with `cmake -P`. A character that this
# table lacks stops the build, naming the file.

set(drf_characters
    "à" 224 "â" 226 "ä" 228 "ç" 231 "è" 232 "é" 233 "ê" 234 "ë" 235 "î" 238 "ï" 239 "ô" 244 "ö" 246
    "ù" 249 "û" 251 "ü" 252 "ÿ" 255 "À" 192 "Â" 194 "Ç" 199 "È" 200 "É" 201 "Ê" 202 "Ë" 203 "Î" 206
    "Ï" 207 "Ô" 212 "Ù" 217 "Û" 219 "Ü" 220 "œ" 156 "Œ" 140 "«" 171 "»" 187 "€" 128 "’" 146 "°" 176)

file(READ "${input}" drf_text)
set(drf_unknown "${drf_text}")
set(drf_converted "${drf_text}")
list(LENGTH drf_characters drf_count)
math(EXPR drf_last "${drf_count} - 1")
foreach(drf_index RANGE 0 ${drf_last} 2)
    math(EXPR drf_code_index "${drf_index} + 1")
    list(GET drf_characters ${drf_index} drf_character)
    list(GET drf_characters ${drf_code_index} drf_code)
    string(ASCII ${drf_code} drf_byte)
    string(REPLACE "${drf_character}" "" drf_unknown "${drf_unknown}")
    string(REPLACE "${drf_character}" "${drf_byte}" drf_converted "${drf_converted}")
endforeach()
string(REGEX MATCH "[^\t\n\r -~]+" drf_bad "${drf_unknown}")
if(drf_bad)
    message(FATAL_ERROR "${input} : caractère sans équivalent Windows-1252 : ${drf_bad}")
endif()
string(REPLACE "\r\n" "\n" drf_converted "${drf_converted}")
string(REPLACE "\n" "\r\n" drf_converted "${drf_converted}")
file(WRITE "${output}" "${drf_converted}")
