# vistrel_program_manifest(<target>): links cmake/program.manifest into a
# program as its application manifest (resource 1 of type RT_MANIFEST, 24).
function(vistrel_program_manifest target)
  set(manifest "${PROJECT_SOURCE_DIR}/cmake/program.manifest")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc")
  file(CONFIGURE OUTPUT "${rc}" CONTENT "1 24 \"${manifest}\"\n")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${manifest}")
  target_sources(${target} PRIVATE "${rc}")
endfunction()
