# The level's HUD on the game's own content, read back from the frames of a
# headless run: in the narrow and the wide game screen the mana points'
# plate, stretched by 5,000 and 99,999 points, covers no other control and
# shows the points, and the creatures resting on the floor are drawn whole.
set(hud_frames_output "")
foreach(points 5000 99999)
  string(APPEND hud_frames_output "${points} points: mana bar clear\n${points} points: ManaButton clear\n"
         "${points} points: score plate clear\n${points} points: shown between the bar and the button\n")
endforeach()
string(APPEND hud_frames_output "bottom 4 rows: 0 ink pixels\n")
foreach(desktop 960x640 1136x640)
  norv_program_test(quobble.own.hud_frames_${desktop}
    COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/hud_frames.py $<TARGET_FILE:quobble> ${own_scripts}/hud.script
            ${desktop} 520
    EXACT STATUS 0 STDOUT "${hud_frames_output}")
endforeach()
