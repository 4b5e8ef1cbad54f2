# Runs lantavue-probe on a known picture, a damaged one and an unsupported file, then with no
# arguments, and checks what it prints. The known picture's hash is worked out here from its
# pixel formula (tests/fixtures/make_fixtures.sh): gif/global.gif is 11 x 7, pixel (x, y) has
# index (x + 2y) mod 8, and index i is ((29i + 16), (53i + 40), (71i + 90)) mod 256.
# Usage: cmake -DPROBE=<lantavue-probe> -DFIXTURES=<tests/fixtures> -P probe_test.cmake

set(codes)
foreach(y RANGE 6)
  foreach(x RANGE 10)
    math(EXPR i "(${x} + 2 * ${y}) % 8")
    math(EXPR r "(29 * ${i} + 16) % 256")
    math(EXPR g "(53 * ${i} + 40) % 256")
    math(EXPR b "(71 * ${i} + 90) % 256")
    list(APPEND codes ${r} ${g} ${b})
  endforeach()
endforeach()
# None of the bytes is zero, which a CMake string could not hold.
string(ASCII ${codes} rgb)
string(SHA256 hash "${rgb}")

set(good "${FIXTURES}/gif/global.gif")
set(damaged "${FIXTURES}/png/truncated.png")
set(unsupported "${FIXTURES}/make_fixtures.sh")
execute_process(COMMAND "${PROBE}" "${good}" "${damaged}" "${unsupported}"
                OUTPUT_VARIABLE out RESULT_VARIABLE status)
set(expected "${good}\tok\t11\t7\t8\t${hash}\n"
             "${damaged}\tbad\t\t\t\tCannot read PNG picture: File is cut short\n"
             "${unsupported}\tbad\t\t\t\tUnsupported file type\n")
string(CONCAT expected ${expected})
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "lantavue-probe exited with ${status} and printed\n${out}\nexpected\n${expected}")
endif()

execute_process(COMMAND "${PROBE}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^usage: ")
  message(FATAL_ERROR "lantavue-probe without files exited with ${status}, printed '${out}' and '${err}'")
endif()
