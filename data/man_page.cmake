# Makes the manual page: the template with the verb list the program prints
# from its verb table (zunt --help-man), so the two never differ.
#   cmake -DZUNT=path/to/zunt -DTEMPLATE=zunt.1.in -DOUTPUT=zunt.1 -P man_page.cmake
execute_process(COMMAND "${ZUNT}" --help-man
                OUTPUT_VARIABLE VERBS
                RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR VERBS STREQUAL "")
  message(FATAL_ERROR "zunt --help-man failed: ${status}")
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
