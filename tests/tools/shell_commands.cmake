# quobble-tool's views of the game shell's data: the sizes, the number
# format and the store's catalogue, over small program folders.
set(shell ${fixtures}/shell)
set(shell_faults ${fixtures}/shell_faults)

# The desktop picks the definition, whose window the game screen (1136 wide)
# fits only when it is the wide one.
foreach(case "1920x1200|16" "1280x1024|0" "1400x900|16" "960x640|0")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 desktop)
  list(GET case 1 offset)
  norv_program_test(quobble_tool.sizes_on_a_${desktop}_desktop
    COMMAND $<TARGET_FILE:quobble-tool> --app-path ${shell} sizes --desktop ${desktop}
    STATUS 0
    STDOUT "scale 1.15
vertical-offset -16
field-offset-x 16
screen 1136 640
field 1104 720
background 0.75
offset-x ${offset}
")
endforeach()
# Without a display the narrow definition is read.
norv_program_test(quobble_tool.sizes_without_a_display_read_the_narrow_definition
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=nonexistent
          $<TARGET_FILE:quobble-tool> --app-path ${shell_faults}/narrow_only sizes
  STATUS 0
  STDOUT "scale 1\nvertical-offset 0\nfield-offset-x 0\nscreen 960 640\nfield 960 640\nbackground 1\noffset-x 0\n")
foreach(fault
    "narrow_only|1920x1200|QuobbleApplication::Initialize|Failed to load root game resource|data/quobble_wide.game"
    "huge_width|960x640|Sizes::Sizes|Invalid number: CameraParallel Width|data/default.camera"
    "bad_points|960x640|Sizes::Sizes|Resource not found|data/default.camera")
  string(REPLACE "|" ";" fault "${fault}")
  list(GET fault 0 folder)
  list(GET fault 1 desktop)
  list(GET fault 2 where)
  list(GET fault 3 what)
  list(GET fault 4 file)
  norv_program_test(quobble_tool.sizes_in_${folder}_on_${desktop}_names_${file}
    COMMAND $<TARGET_FILE:quobble-tool> --app-path ${shell_faults}/${folder} sizes --desktop ${desktop}
    STATUS 1
    STDERR "In: ${where}\nDescription: ${what}\nResource: ${file}\n")
endforeach()
foreach(desktop 0x640 960x 960X640 x640 -960x640 960x640x1)
  norv_program_test(quobble_tool.sizes_refuses_the_desktop_${desktop}
    COMMAND $<TARGET_FILE:quobble-tool> --app-path ${shell} sizes --desktop ${desktop}
    STATUS 1
    STDERR "Description: usage: sizes [--desktop WxH]\n")
endforeach()

norv_program_test(quobble_tool.format_groups_the_digits
  COMMAND $<TARGET_FILE:quobble-tool> format 0 999 1000 12345 100000 -1234 +7 2147483647 -2147483648
  STATUS 0
  STDOUT "0\n999\n1,000\n12,345\n100,000\n-1,234\n7\n2,147,483,647\n-2,147,483,648\n")
# The numbers before a bad word are written; the bad word stops the list.
foreach(word 1e3 2147483648 -2147483649 12abc 1.5 0x10 -)
  norv_program_test(quobble_tool.format_stops_at_${word}
    COMMAND $<TARGET_FILE:quobble-tool> format 12 ${word} 5
    STATUS 1
    STDOUT "12\n"
    STDERR "In: quobble_tool::format_command\nDescription: Not a whole number within 32 bits: ${word}\n")
endforeach()

# Texts come back in UTF-8 as the file has them; an entry below another
# element is none.
norv_program_test(quobble_tool.store_prints_the_catalogue
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${shell} store
  STATUS 0
  STDOUT "purchase 0 5000 0 mana.small
price 0 €0.99
text 0 A little mana\\nfor a start
purchase 1 20000 0 mana.medium
price 1 €2.99
text 1 More mana
purchase 2 50000 0 mana.large
price 2 3 ¥
text 2 Mana für alle
purchase 3 120000 0 mana.huge
price 3 ¥500
text 3
purchase 4 250000 0 mana.giant
price 4
text 4 \\tたくさん
purchase 5 2147483647 0 mana.endless
price 5 Free
text 5 Endless mana
purchase 6 0 1 -
price 6 Free
text 6 Zen mode
purchase 7 7 0 mana.small
price 7
text 7
")
# The first entry of an identifier, else entry 0.
foreach(case "mana.small|0" "mana.endless|5" "mana.large|2" "mana|0" "mana.smaller|0" "nested|0" "MANA.LARGE|0")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 identifier)
  list(GET case 1 index)
  norv_program_test(quobble_tool.store_finds_${identifier}
    COMMAND $<TARGET_FILE:quobble-tool> --app-path ${shell} store --find ${identifier}
    STATUS 0
    STDOUT "found ${index}\n")
endforeach()
foreach(fault "bad_points|Invalid number: Points" "narrow_only|Resource not found")
  string(REPLACE "|" ";" fault "${fault}")
  list(GET fault 0 folder)
  list(GET fault 1 what)
  norv_program_test(quobble_tool.store_in_${folder}_names_the_catalogue
    COMMAND $<TARGET_FILE:quobble-tool> --app-path ${shell_faults}/${folder} store
    STATUS 1
    STDERR "In: StoreManager::StoreManager\nDescription: ${what}\nResource: data/store/store.xml\n")
endforeach()
norv_program_test(quobble_tool.store_refuses_an_unknown_option
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${shell} store --first
  STATUS 1
  STDERR "Description: usage: store [--find ID]\n")
