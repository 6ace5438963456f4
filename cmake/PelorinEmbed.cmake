# pelorin_embed_bytes(OUT_VAR INPUT NAME FILE): generates, at build time, the file
# FILE (in the current binary directory) that defines `const BYTE NAME[]` with the
# bytes of INPUT (cmake/EmbedBytes.cmake), and sets OUT_VAR to its path, to be listed
# among a target's sources.
set(PELORIN_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedBytes.cmake)
function(pelorin_embed_bytes out_var input name file)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${file})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=${name} -P ${PELORIN_EMBED_SCRIPT}
    DEPENDS ${input} ${PELORIN_EMBED_SCRIPT}
    COMMENT "Embedding ${name}")
  set(${out_var} ${output} PARENT_SCOPE)
endfunction()
