# The game run headless on the fixture program folder: its lines on standard
# output, exactly, and what it leaves in its own profile folder.
set(scripts ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/scripts)

set(begin_narrow "music 0 data/music/main_theme\nscreen 0 -\nhistory 0 0\nstart data/quobble.game 800 600\n")
set(begin_wide "music 0 data/music/main_theme\nscreen 0 -\nhistory 0 0\nstart data/quobble_wide.game 1024 576\n")

# A fresh run: the start screen, the run's frames, then the shut-down saves
# of a fresh player, byte for byte as the file layout says.
headless_test(a_fresh_run_leaves_a_fresh_player
  ENV GOLDEN=profile0.dat=${tree_golden}/fresh.dat\ settings.dat=${tree_golden}/first.settings
  ARGS --desktop 1280x1024 --frames 3
  EXACT STATUS 0
  STDOUT "${begin_narrow}save 3 settings.dat\nsave 3 profile0.dat\nexit 2000000000\nprofile0.dat as expected\nsettings.dat as expected\n")

# On a full disk the fresh player's file cannot be saved: the game says so
# once, in a message box naming the profile folder, and ends normally.
norv_program_test(quobble.headless.a_full_disk_tells_the_player_once
  COMMAND ${CMAKE_COMMAND} -E env NORV_MESSAGEBOX=ok sh ${CMAKE_CURRENT_SOURCE_DIR}/full_disk_run.sh
          $<TARGET_FILE:quobble> --app-path ${game_tree} --desktop 1280x1024 --frames 3
  EXACT STATUS 0
  STDOUT "${begin_narrow}save 3 settings.dat\nexit 2000000000\nstatus 0\nboxes 1\nsettings.dat\n"
  STDERR "/home/tervane/quobble.\nCheck that the folder can be written and that its disk has room.\n")

# The window has its size and mode before the device is made for it, so the
# start neither resets the device nor reloads what it holds: a new player
# plays full screen, a windowed one in the definition's window.
set(device_once "log Hardware::restore_resources()\nlog Mode set\n")
headless_test(a_full_screen_start_makes_the_device_once
  ARGS --desktop 1280x1024 --frames 3 --png-every 3 @png
  ENV "LOG=Mode set|window size changed|restore_resources"
  EXACT STATUS 0
  STDOUT "${begin_narrow}save 3 settings.dat\nsave 3 profile0.dat\nexit 2000000000\n${device_once}frame-000003.png 1280x1024\n")
headless_test(a_windowed_start_makes_the_device_once
  ENV PROFILES=${tree_golden}/windowed "LOG=Mode set|window size changed|restore_resources"
  ARGS --desktop 1920x1200 --frames 3 --png-every 3 @png
  EXACT STATUS 0
  STDOUT "${begin_wide}save 3 settings.dat\nsave 3 profile0.dat\nexit 2000000000\n${device_once}frame-000003.png 1024x576\n")

# The desktop's shape picks the definition; a windowed player's window takes
# its size, which the frames written show.
headless_test(a_desktop_nearer_4_3_picks_the_narrow_window
  ENV PROFILES=${tree_golden}/windowed
  ARGS --desktop 1280x1024 --frames 2 --png-every 2 @png
  EXACT STATUS 0
  STDOUT "${begin_narrow}save 2 settings.dat\nsave 2 profile0.dat\nexit 2000000000\nframe-000002.png 800x600\n")
headless_test(a_desktop_nearer_16_9_picks_the_wide_window
  ENV PROFILES=${tree_golden}/windowed
  ARGS --desktop 1920x1200 --frames 2 --png-every 2 @png
  EXACT STATUS 0
  STDOUT "${begin_wide}save 2 settings.dat\nsave 2 profile0.dat\nexit 2000000000\nframe-000002.png 1024x576\n")

# Buttons are found where they are drawn; exits switch the screens, and
# "#Pop" brings the kept one back. Two runs print the same.
headless_test(clicks_and_exits_go_through_a_two_screen_flow
  ENV PROFILES=${tree_golden}/windowed TWICE=1
  ARGS --desktop 1280x1024 --script ${scripts}/two_screens.script
  EXACT STATUS 0
  STDOUT "${begin_narrow}click 3 PlayButton 600 400\nscreen 5 -\nhistory 5 1\nclick 8 BackButton 200 200\nscreen 10 -\nhistory 10 0\nclick 12 PlayButton 600 400\nsave 12 settings.dat\nsave 12 profile0.dat\nexit 2000000000\nsecond run: the same lines\n")

# The close button asks the quit question: No runs on, Yes ends at once with
# the saves.
headless_test(a_close_answered_no_runs_on
  ENV NORV_MESSAGEBOX=no
  ARGS --desktop 1280x1024 --script ${scripts}/close.script --frames 4
  EXACT STATUS 0
  STDOUT "${begin_narrow}save 4 settings.dat\nsave 4 profile0.dat\nexit 2000000000\n"
  STDERR "Quit the fixture game?")
headless_test(a_close_answered_yes_ends_at_its_frame
  ENV NORV_MESSAGEBOX=yes
  ARGS --desktop 1280x1024 --script ${scripts}/close.script --frames 4
  EXACT STATUS 0
  STDOUT "${begin_narrow}save 2 settings.dat\nsave 2 profile0.dat\nexit 2000000000\n"
  STDERR "Quit the fixture game?")

# The system's request to end (a service stop, Ctrl-C, a logout) saves the
# settings and the player and ends at once with the normal code, asking
# nothing: a question would be answered No here and the run would go on. A
# fresh data home gets the game's one folder and nothing beside it.
foreach(signal IN ITEMS TERM INT HUP)
  norv_program_test(quobble.headless.sig${signal}_saves_and_ends_without_the_question
    COMMAND ${CMAKE_COMMAND} -E env NORV_MESSAGEBOX=no sh ${CMAKE_CURRENT_SOURCE_DIR}/end_request.sh
            $<TARGET_FILE:quobble> ${game_tree} ${signal} "Quit the fixture game?"
    EXACT STATUS 0
    STDOUT "${begin_narrow}save F settings.dat\nsave F profile0.dat\nexit 2000000000\nno quit question\n./tervane\n./tervane/quobble\n./tervane/quobble/profile0.dat\n./tervane/quobble/settings.dat\n")
endforeach()
# Video settings an earlier version kept in a folder of their own move into
# the game's folder, and the folder they leave empty goes.
norv_program_test(quobble.headless.earlier_video_settings_move_into_the_games_folder
  COMMAND ${CMAKE_COMMAND} -E env EARLIER=1 sh ${CMAKE_CURRENT_SOURCE_DIR}/data_home.sh $<TARGET_FILE:quobble> ${game_tree}
  EXACT STATUS 0
  STDOUT "./tervane\n./tervane/quobble\n./tervane/quobble/profile0.dat\n./tervane/quobble/settings.dat\n./tervane/quobble/videosettings.ini\nthe earlier settings moved whole\n")

# "--help" or "-h" alone prints the usage on standard output and ends with 0;
# among other words it is part of the game's own command line, as before.
foreach(help IN ITEMS --help -h)
  norv_program_test(quobble.help${help}_prints_the_usage
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/help.sh $<TARGET_FILE:quobble> ${help}
    EXACT STATUS 0
    STDOUT "mentions usage: quobble\nmentions --app-path\nmentions --desktop\nmentions --script\nmentions --frames\nmentions --png-every\nmentions --seed\nmentions settings\nmentions -nofullscreen\nmentions Exit status: 0\nmentions 1 when a resource\nmentions 2 after any\nmentions tervane/quobble\nmentions crash dumps\nstandard error: 0 bytes\n")
endforeach()
headless_test(help_among_other_words_is_the_games_command_line
  ARGS --desktop 1280x1024 --frames 2 --help more
  EXACT STATUS 0
  STDOUT "${begin_narrow}save 2 settings.dat\nsave 2 profile0.dat\nexit 2000000000\n")

# While the window is inactive the frames go on counting without steps, so
# the focus comes back and the run ends at its last frame.
headless_test(frames_count_on_while_the_window_is_inactive
  ENV PROFILES=${tree_golden}/windowed
  ARGS --desktop 1280x1024 --script ${scripts}/focus.script --png-every 1 @png
  EXACT STATUS 0
  STDOUT "${begin_narrow}save 4 settings.dat\nsave 4 profile0.dat\nexit 2000000000\nframe-000001.png 800x600\nframe-000004.png 800x600\n")

# A click on a control the screen lacks ends the run with status 1.
headless_test(a_click_on_a_missing_control_ends_the_run
  ARGS --desktop 1280x1024 --script ${scripts}/missing_control.script
  EXACT STATUS 1
  STDOUT "${begin_narrow}error 2 no control NoSuchButton\nsave 2 settings.dat\nsave 2 profile0.dat\nexit 1\n")
# A control not linked to its node, under a node loaded hidden, is no control
# either.
headless_test(a_click_on_a_control_under_a_hidden_node_ends_the_run
  ENV "EDIT=data/menu.scene s|<Plane Name=\"PlayButton\"|<Node Name=\"Hidden\" Visibility=\"0\">&|\ns|</Scene>|</Node>&|"
  ARGS --desktop 1280x1024 --script ${scripts}/hidden_control.script
  EXACT STATUS 1
  STDOUT "${begin_narrow}error 2 no control PlayButton\nsave 2 settings.dat\nsave 2 profile0.dat\nexit 1\n")

# What does not read ends the program before a window opens.
headless_test(an_unreadable_script_line_ends_before_the_start
  ARGS --script ${scripts}/unreadable.script
  EXACT STATUS 2 STDOUT "exit 2000000002\n" STDERR "unreadable.script:1: cannot read \"1 click\"")
foreach(bad IN ITEMS "--frames;0" "--frames;x" "--png-every;2" "--desktop;1280" "--desktop;0x10" "--script"
                    "--seed;x" "--seed;-1" "--seed;1.5" "--seed;4294967296" "--seed")
  string(REPLACE ";" "_" label "${bad}")
  headless_test(refuses_option${label}
    ARGS ${bad}
    EXACT STATUS 2 STDOUT "exit 2000000002\n")
endforeach()

# Broken trees: the box's text on standard error, the failure's code last.
headless_test(a_missing_loading_scene_is_a_bad_resource
  ENV BREAK=data/loading/loading.scene NORV_MESSAGEBOX=ok
  ARGS --frames 2
  STATUS 1 STDOUT "exit 2000000001\n"
  STDERR "catch( const GluckBadResource & gluck )\nIn: QuobbleApplication::Initialize\nDescription: Failed to load\nResource: data/loading/loading.scene\n")
# The definition, read for the window as the application is made, fails
# where the start reads it: after the players and the music, and before
# their saves. Missing, cut short or no XML at all.
foreach(broken IN ITEMS "missing|BREAK=data/quobble.game" "truncated|EDIT=data/quobble.game 2q"
                        "garbled|EDIT=data/quobble.game s/</#/g")
  string(REPLACE "|" ";" broken "${broken}")
  list(GET broken 0 label)
  list(GET broken 1 change)
  headless_test(a_${label}_definition_is_a_bad_resource
    ENV "${change}" NORV_MESSAGEBOX=ok
    ARGS --desktop 1280x1024 --frames 2
    EXACT STATUS 1
    STDOUT "music 0 data/music/main_theme\nsave 0 settings.dat\nsave 0 profile0.dat\nexit 2000000001\n"
    STDERR "In: QuobbleApplication::Initialize\nDescription: Failed to load root game resource\nResource: data/quobble.game\n")
endforeach()
headless_test(a_screen_of_an_unknown_class_names_its_file
  ENV "EDIT=data/menu.screen s/<Screen>/<Screen BackendClass=\"NoSuchScreen\">/" NORV_MESSAGEBOX=ok
  ARGS --desktop 1280x1024 --frames 2
  STATUS 1 STDOUT "exit 2000000001\n"
  STDERR "catch( const GluckBadResource & gluck )\nIn: game::ScreenDefinition::OnEndNode\nDescription: Unable to create screen backend class named \"NoSuchScreen\"\nResource: data/menu.screen\n")
# Any other failure of the start: a window that cannot be made.
headless_test(a_window_that_cannot_be_made_is_a_failure
  ENV SDL_VIDEODRIVER=nonexistent NORV_MESSAGEBOX=ok
  ARGS --frames 2
  STATUS 2 STDOUT "exit 2000000002\n"
  STDERR "catch( const Gluck & gluck )\nIn: norv::WindowCreator::WindowCreator\nDescription: Could not create mwin window\n")
headless_test(a_start_from_the_launcher_fails_silently
  ENV BREAK=data/loading/loading.scene NORV_MESSAGEBOX=ok
  ARGS --frames 2 Starter
  STATUS 1 STDOUT "exit 2000000001\n")
set_tests_properties(quobble.headless.a_start_from_the_launcher_fails_silently PROPERTIES
  FAIL_REGULAR_EXPRESSION "Failed to load")
