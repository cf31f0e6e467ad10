# check_pixels(PNG EXPECTED): each of EXPECTED is "X Y R,G,B", X and Y from
# the image's left-top corner; read with ImageMagick.
function(check_pixels png expected)
  foreach(check IN LISTS expected)
    separate_arguments(parts UNIX_COMMAND "${check}")
    list(GET parts 0 x)
    list(GET parts 1 y)
    list(GET parts 2 colour)
    execute_process(COMMAND convert ${png} -format "%[fx:round(255*p{${x},${y}}.r)],%[fx:round(255*p{${x},${y}}.g)],%[fx:round(255*p{${x},${y}}.b)]" info:
                    OUTPUT_VARIABLE actual COMMAND_ERROR_IS_FATAL ANY)
    # Within 3 a channel: opaque sprites keep a transparency of 0.0001, which
    # takes white to 254, and blends round either way.
    string(REPLACE "," ";" actual_channels "${actual}")
    string(REPLACE "," ";" expected_channels "${colour}")
    foreach(channel RANGE 2)
      list(GET actual_channels ${channel} a)
      list(GET expected_channels ${channel} e)
      math(EXPR difference "${a} - ${e}")
      if(difference GREATER 3 OR difference LESS -3)
        message(FATAL_ERROR "pixel ${x}, ${y} is ${actual}, not ${colour}")
      endif()
    endforeach()
  endforeach()
endfunction()
