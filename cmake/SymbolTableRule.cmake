# The rule that generates the symbol table from the checked list of glyphs; included by the
# directory whose VantoCore lists the generated file.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/generated/Core/SymbolTable.inc
  COMMAND ${CMAKE_COMMAND} -DTSV=${CMAKE_SOURCE_DIR}/resources/symbols.tsv
          -DOUT=${CMAKE_BINARY_DIR}/generated/Core/SymbolTable.inc -P ${CMAKE_SOURCE_DIR}/cmake/SymbolTable.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/symbols.tsv ${CMAKE_SOURCE_DIR}/cmake/SymbolTable.cmake
  COMMENT "Generating the symbol table"
)
