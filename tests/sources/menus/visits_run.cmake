# The game binary's headless runs on the visits' program folder, exactly.
set(visit_scripts ${CMAKE_CURRENT_SOURCE_DIR}/../fixtures/menus/visits/scripts)
set(visits_begin "music 0 data/music/main_theme\nscreen 0 SplashScreen\nhistory 0 0\nstart data/quobble.game 800 600\n")

# Untouched, the splash asks for "Exit" in the frame after its 8 s (its last
# pause of 0 s takes a frame), the loading screen is built in the next and
# continues on its second drawing, and the menu follows.
headless_test(visits_the_splash_leaves_after_its_logos TREE ${visits_tree}
  ARGS --desktop 800x600 --frames 516
  EXACT STATUS 0
  STDOUT "${visits_begin}screen 514 LoadingScreen\nhistory 514 0\nscreen 516 -\nhistory 516 0\nsave 516 settings.dat\nsave 516 profile0.dat\nexit 2000000000\n")
# Three clicks skip the splash; visits to the leaderboards, which list their
# rows, and to the credits, each back by its button through the flow's
# "#Pop", leave no screen in the history. The fresh player's total of 0 is
# below every record, so it is not listed.
set(visits_rows "leaderboard 110 standard 12,345 1. Gus\nleaderboard 110 standard 1,000 2. Bea\nleaderboard 110 standard 900 3. Dot\nleaderboard 110 standard 800 4. Cy\nleaderboard 110 standard 800 5. Eli\nleaderboard 110 standard 600 6. Ada\nleaderboard 110 zen 3,000 1. Zed\nleaderboard 110 zen 1,500 2. Zoe\n")
headless_test(visits_clicks_skip_the_splash_and_visits_come_back TREE ${visits_tree}
  ARGS --desktop 800x600 --script ${visit_scripts}/splash_skipped.script --frames 118
  EXACT STATUS 0
  STDOUT "${visits_begin}click 40 ScreenButton 400 295\nclick 80 ScreenButton 400 295\nclick 100 ScreenButton 400 295\nscreen 101 LoadingScreen\nhistory 101 0\nscreen 103 -\nhistory 103 0\n${visits_rows}screen 110 LeaderboardsScreen\nhistory 110 1\nclick 112 ButtonBack 40 40\neffect 112 0\nscreen 112 -\nhistory 112 0\nscreen 114 CreditsScreen\nhistory 114 1\nclick 116 ButtonBack 40 40\neffect 116 0\nscreen 116 -\nhistory 116 0\nsave 118 settings.dat\nsave 118 profile0.dat\nexit 2000000000\n")
# A leaderboards table that does not parse stops the game naming it.
headless_test(visits_a_broken_leaderboards_table_stops TREE ${visits_tree}
  ENV "EDIT=data/leaderboards/leaderboards.xml s/<\\/Leaderboards>//" NORV_MESSAGEBOX=ok
  ARGS --desktop 800x600 --script ${visit_scripts}/splash_skipped.script --frames 118
  STATUS 1 STDOUT "exit 2000000001\n"
  STDERR "Resource: data/leaderboards/leaderboards.xml")
# A splash screen without its button stops the game with the screen's error.
headless_test(visits_a_splash_without_its_button_stops TREE ${visits_tree}
  ENV "EDIT=data/menus/splash.screen s/\\(Name=.\\)ScreenButton/\\1OtherButton/" NORV_MESSAGEBOX=ok
  ARGS --desktop 800x600 --frames 3
  STATUS 2 STDOUT "exit 2000000002\n"
  STDERR "catch( const Gluck & gluck )\nIn: SplashScreen::OnInitialized\nDescription: Unable to find key Btn")
