# cmake -DINPUT=file -DOUTPUT=file.gz -P gzip_file.cmake
# Runs gzip without a shell, so the same rule works for every generator.
# -n leaves the name and time stamp out of the header: the same input always
# gives the same bytes, and rebuilds stay reproducible.
find_program(GZIP_PROGRAM gzip REQUIRED)
execute_process(
    COMMAND "${GZIP_PROGRAM}" -9 -n -c "${INPUT}"
    OUTPUT_FILE "${OUTPUT}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "gzip failed for ${INPUT}: ${result}")
endif()
