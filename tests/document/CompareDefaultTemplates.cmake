# Regenerates the default text templates and fails when a shipped file differs from what the generator makes.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()
foreach(name TQ480 TQ210 TQ230 MV150 MV110 MV130)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name}.txt ${SHIPPED}/${name}.txt
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "data/templates/${name}.txt is out of date: run zarvo-default-templates data/templates")
  endif()
endforeach()
