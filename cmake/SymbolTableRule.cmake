# The rule that generates the symbol table from the checked list of glyphs; included by the
# directory whose VantoCore lists the generated file.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/generated/Core/SymbolTable.inc
  COMMAND ${CMAKE_COMMAND} -DTSV=${PROJECT_SOURCE_DIR}/resources/symbols.tsv
          -DOUT=${PROJECT_BINARY_DIR}/generated/Core/SymbolTable.inc -P ${PROJECT_SOURCE_DIR}/cmake/SymbolTable.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/symbols.tsv ${PROJECT_SOURCE_DIR}/cmake/SymbolTable.cmake
  COMMENT "Generating the symbol table"
)
