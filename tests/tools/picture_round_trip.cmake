# Makes a picture and its alpha companion with ImageMagick in FOLDER/data,
# has quobble-tool write the merged picture as a PNG, and checks every pixel
# against ImageMagick's own merge of the two.
# cmake -DTOOL=... -DFOLDER=... -P picture_round_trip.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/data)
execute_process(COMMAND convert -size 7x5 gradient:red-blue ${FOLDER}/data/pic.jpg COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND convert -size 7x5 gradient:white-black GIF87:${FOLDER}/data/pic_a.gif
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TOOL} --app-path ${FOLDER} picture data/pic --png ${FOLDER}/out.png
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND convert ${FOLDER}/data/pic.jpg ${FOLDER}/data/pic_a.gif -alpha off -compose CopyOpacity
                        -composite PNG32:${FOLDER}/expected.png COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND compare -metric AE ${FOLDER}/expected.png ${FOLDER}/out.png null:
                ERROR_VARIABLE differing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${differing} pixels differ")
endif()
