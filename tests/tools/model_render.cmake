# Makes the cube with "model make" in FOLDER/data, draws a scene of it turned
# to show two faces in two materials with "render", and reads pixels of the
# PNG back with ImageMagick: red on the left face, blue on the right, black
# around.
# cmake -DTOOL=... -DFOLDER=... -P model_render.cmake
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/data/models)
execute_process(COMMAND ${TOOL} model make cube ${FOLDER}/data/models/cube.mdl COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${FOLDER}/data/cube.scene [=[<Scene>
  <CameraParallel Name="Camera" Width="64" Height="48" NearPlane="1" FarPlane="1000" Position="0 0 -500"/>
  <ModelFixed Source="data/models/cube.mdl" Scale="10 10 10" Rotation="0 -0.5 0">
    <Shaders>
      <Shader TrianglesCount="6" VertexCount="12"><Material Diffuse="1 0 0" Emissive="1 0 0"/></Shader>
      <Shader TrianglesCount="6" VertexCount="12"><Material Diffuse="0 0 1" Emissive="0 0 1"/></Shader>
    </Shaders>
  </ModelFixed>
</Scene>
]=])
execute_process(COMMAND ${TOOL} --app-path ${FOLDER} render data/cube.scene --camera Camera --size 64x48
                        --png ${FOLDER}/cube.png COMMAND_ERROR_IS_FATAL ANY)
foreach(check "20,24:FF0000FF" "40,24:0000FFFF" "2,2:000000FF" "32,4:000000FF")
  string(REPLACE ":" ";" parts ${check})
  list(GET parts 0 at)
  list(GET parts 1 expected)
  execute_process(COMMAND convert ${FOLDER}/cube.png -format "%[hex:p{${at}}]" info:
                  OUTPUT_VARIABLE pixel COMMAND_ERROR_IS_FATAL ANY)
  if(NOT pixel STREQUAL expected)
    message(FATAL_ERROR "pixel ${at} is ${pixel}, not ${expected}")
  endif()
endforeach()
