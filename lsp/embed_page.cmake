# Writes the manual page PAGE into OUT as the definition of CONTROL_LANGUAGE_PAGE.
file(READ ${PAGE} page)
string(FIND "${page}" ")kelp_page\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${PAGE} holds the delimiter of the embedded text")
endif()
file(WRITE ${OUT}.tmp "#include \"lsp/reference_page.h\"\n\nconst std::string_view CONTROL_LANGUAGE_PAGE = R\"kelp_page(${page})kelp_page\";\n")
file(RENAME ${OUT}.tmp ${OUT})
