# Draws a cube made with "model make" beside two damaged model files (an
# index past the vertices, a Positions block that lost a value) with
# "render": it ends with status 0, one log line names each damaged file and
# only the cube shows.
# cmake -DTOOL=... -DFIXTURES=... -DFOLDER=... -P model_render_damaged.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/data/models)
execute_process(COMMAND ${TOOL} model make cube ${FOLDER}/data/models/cube.mdl COMMAND_ERROR_IS_FATAL ANY)
file(COPY ${FIXTURES}/outside.mdl ${FIXTURES}/ragged.mdl DESTINATION ${FOLDER}/data/models)
file(WRITE ${FOLDER}/data/three.scene [=[<Scene>
  <CameraParallel Name="Camera" Width="64" Height="48" NearPlane="1" FarPlane="1000" Position="0 0 -500"/>
  <ModelFixed Source="data/models/cube.mdl" Scale="6 6 6" Position="-20 0 0">
    <Shaders><Shader TrianglesCount="12" VertexCount="24"><Material Diffuse="1 0 0" Emissive="1 0 0"/></Shader></Shaders>
  </ModelFixed>
  <ModelFixed Source="data/models/outside.mdl" Scale="6 6 6">
    <Shaders><Shader TrianglesCount="12" VertexCount="24"><Material Diffuse="0 0 1" Emissive="0 0 1"/></Shader></Shaders>
  </ModelFixed>
  <ModelFixed Source="data/models/ragged.mdl" Scale="6 6 6" Position="20 0 0">
    <Shaders><Shader TrianglesCount="12" VertexCount="24"><Material Diffuse="0 1 0" Emissive="0 1 0"/></Shader></Shaders>
  </ModelFixed>
</Scene>
]=])
execute_process(COMMAND ${TOOL} --app-path ${FOLDER} render data/three.scene --camera Camera --size 64x48
                        --png ${FOLDER}/three.png
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "render ended with ${status}:\n${out}\n${err}")
endif()
foreach(line
    "Model file damaged: an index names a vertex the file does not hold: data/models/outside.mdl\n"
    "Model file damaged: the Positions block does not hold whole vertices: data/models/ragged.mdl\n")
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no line \"${line}\" in:\n${out}")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/check_pixels.cmake)
check_pixels(${FOLDER}/three.png "12 24 255,0,0;32 24 0,0,0;52 24 0,0,0;2 2 0,0,0")
