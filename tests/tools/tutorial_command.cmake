# quobble-tool tutorial over a small program folder of scripts, hint scenes
# and a frame atlas (fixtures/tutorial, see its README.md).
set(tutorial_fixtures ${fixtures}/tutorial)
set(tutorial_tool $<TARGET_FILE:quobble-tool> --app-path ${tutorial_fixtures} tutorial)

# tutorial_run(NAME SCRIPT OUTPUT): script NAME run with scripts/SCRIPT.script
# prints exactly OUTPUT.
function(tutorial_run name script output)
  norv_program_test(quobble_tool.tutorial_${script}
    COMMAND ${tutorial_tool} ${name} --script ${tutorial_fixtures}/scripts/${script}.script
    STATUS 0
    STDOUT "${output}"
    EXACT)
endfunction()

# The box shows at the first check with the blocker over it, stays at 2.9 s,
# gives way to the second hint at 3 s, which hides at the next check; the
# script finishes at the one after.
tutorial_run(two two "shown 0 data/tutorials/boxed.scene\nblocker 100 200 32 28\ncurrent 1\nhidden 0\n\
shown 1 data/tutorials/plain.scene\ncurrent end\nhidden 1\nfinished\n")
# A click on the box hides it without moving on, a second click finds the
# blocker off, and the hint is not shown again.
tutorial_run(two click "shown 0 data/tutorials/boxed.scene\nblocker 100 200 32 28\nhidden 0\ncurrent 1\n\
shown 1 data/tutorials/plain.scene\n")
# Each condition kind shows its hint only in the turn that meets it.
tutorial_run(kinds kinds "shown 0 data/tutorials/plain.scene\ncurrent 1\nhidden 0\nshown 1 data/tutorials/plain.scene\n\
current 2\nhidden 1\nshown 2 data/tutorials/plain.scene\ncurrent 3\nhidden 2\nshown 3 data/tutorials/plain.scene\n\
current 4\nhidden 3\nshown 4 data/tutorials/plain.scene\ncurrent 5\nhidden 4\nshown 5 data/tutorials/plain.scene\n\
current end\nhidden 5\nfinished\n")
# 100000 mana points skip the hint; 99999 show it.
tutorial_run(endless endless "current 1\nshown 1 data/tutorials/boxed.scene\nblocker 100 200 32 28\n")
tutorial_run(endless shows "shown 0 data/tutorials/plain.scene\n")
# "AfterStepsCount" 2 counts the checks past the minimum time only.
tutorial_run(steps steps "shown 0 data/tutorials/plain.scene\ncurrent end\nhidden 0\n")
tutorial_run(empty empty "finished\n")
norv_program_test(quobble_tool.tutorial_missing_script_is_none
  COMMAND ${tutorial_tool} missing
  STATUS 0
  STDOUT "no tutorial\n"
  EXACT)
# Scripts that do not read: exit 1 naming the script and the reason.
foreach(fault
    "notxml|error parsing resource"
    "badbool|Hint 0: \"FastAppear\" is not a boolean: \"sometimes\""
    "badnumber|Hint 0: \"MinimumTime\" is not a number: \"three\""
    "infinite|Hint 0: \"MinimumTime\" is not a number: \"1e999\""
    "noscene|Hint 0: no \"Scene\""
    "badscene|Hint 0: scene \"data/tutorials/missing.scene\" does not load: error parsing resource"
    "badcolour|Hint 0: \"Color\" is not an integer: \"blue\"")
  string(REPLACE "|" ";" fault "${fault}")
  list(GET fault 0 script)
  list(GET fault 1 what)
  norv_program_test(quobble_tool.tutorial_refuses_${script}
    COMMAND ${tutorial_tool} ${script}
    STATUS 1
    STDERR "In: Tutorial::Load\nDescription: ${what}\nResource: data/tutorials/${script}.tutorial\n")
endforeach()
# The frame atlas's fault is its own, not the script's.
norv_program_test(quobble_tool.tutorial_refuses_a_frame_atlas_that_does_not_read
  COMMAND $<TARGET_FILE:quobble-tool> --app-path ${fixtures}/tutorial_atlas_bad tutorial two
  STATUS 1
  STDERR "In: TutorialFrameAtlas\nDescription: Frame \"cornerLB\" has an invalid Width\nResource: data/tutorials/frame.atlas\n")
norv_program_test(quobble_tool.tutorial_names_a_script_line_that_does_not_read
  COMMAND ${tutorial_tool} two --script ${tutorial_fixtures}/scripts/bad.script
  STATUS 1
  STDERR "bad.script:2: cannot read \"clock soon\"")
# The game's own level-1 script from the data.pak beside the tool, its hint
# scenes' pictures included.
norv_program_test(quobble_tool.tutorial_loads_the_games_own_level_one
  COMMAND $<TARGET_FILE:quobble-tool> tutorial std01 --script ${tutorial_fixtures}/own/std01.script
  STATUS 0
  STDOUT "shown 0 data/tutorials/std01_tap.scene\nblocker 367 288 226 84\nhidden 0\ncurrent 1\n\
shown 1 data/tutorials/std01_goal.scene\nblocker 629 456 226 84\n"
  EXACT)
