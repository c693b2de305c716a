# The program's own command line, run as a user would: `--version` prints the
# version, an unknown option is told with the usage on standard error, `--scenes` the menu and the
# built games, a size out of bounds is refused, a program without its resources says in one line where it looked
# and exits 1, a bad --resources, language or scene is one line and exit 2, standard output that cannot be
# written is exit 1, and --help says what every option does.
# Run as: cmake -DPROGRAM=... -DVERSION=... -DWORK=... -P program_test.cmake

function(run_program expected_code expected_out expected_err)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expected_code}\n${out}${err}")
  endif()
  if(NOT out STREQUAL "${expected_out}")
    message(FATAL_ERROR "${ARGN}: printed [${out}], expected [${expected_out}]")
  endif()
  if(NOT err STREQUAL "${expected_err}")
    message(FATAL_ERROR "${ARGN}: said [${err}], expected [${expected_err}]")
  endif()
endfunction()

run_program(0 "nubaro ${VERSION}\n" "" ${PROGRAM} --version)

# A mistyped option is told on standard error, with the usage, and nothing on standard output.
execute_process(COMMAND ${PROGRAM} --sise 800 600 RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^nubaro: unknown option --sise\nusage: nubaro ")
  message(FATAL_ERROR "an unknown option: exit code ${code}, printed [${out}], said [${err}]")
endif()

# --scenes: the menu, then the games this build has, one a line.
execute_process(COMMAND ${PROGRAM} --scenes RESULT_VARIABLE code OUTPUT_VARIABLE scenes)
if(NOT code EQUAL 0 OR NOT scenes MATCHES "^MainMenu\n(Game[0-9]+_[A-Za-z]+\n)+$")
  message(FATAL_ERROR "--scenes: exit code ${code}, printed [${scenes}]")
endif()

# A size: one bound and one message for --size and a script's size, far below
# what would ask for gigabytes of pixels (or overflow an int).
set(bound "size must be between 64 and 8192 pixels")
foreach(size "8193;720" "50000;50000" "2147483647;2147483647" "1280;63" "-1280;720")
  run_program(2 "" "nubaro: --size: ${bound}\n" ${PROGRAM} --headless --size ${size})
endforeach()
run_program(2 "" "nubaro: --size: \"wide\" is not a whole number\n" ${PROGRAM} --headless --size wide 720)
file(WRITE ${WORK}/size.txt "size 8193 720\n")
run_program(2 "line 1: ${bound}\n" "" ${PROGRAM} --headless --script ${WORK}/size.txt)

# A copy of the program alone in an empty folder, as if moved away from its resources.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/alone)
file(COPY ${PROGRAM} DESTINATION ${WORK}/alone)
cmake_path(GET PROGRAM FILENAME name)
run_program(1 "" "nubaro: no resources folder: looked in ${WORK}/alone/resources and ${WORK}/share/nubaro\n"
            ${WORK}/alone/${name} --headless)
# A bad command line is one line and exit code 2: a --resources that is no
# folder or an empty one, an unknown language or scene.
file(MAKE_DIRECTORY ${WORK}/empty)
run_program(2 "" "nubaro: --resources: no folder at ${WORK}/nowhere\n" ${PROGRAM} --headless --resources ${WORK}/nowhere)
run_program(2 "" "nubaro: --resources: ${WORK}/empty holds no settings.json: it is not a folder of the program's resources\n" ${PROGRAM} --headless --resources ${WORK}/empty)
run_program(2 "" "nubaro: unknown language Klingon (English, Spanish or Portuguese)\n" ${PROGRAM} --headless --language Klingon)
run_program(2 "" "nubaro: unknown scene Nope (nubaro --scenes lists them)\n" ${PROGRAM} --headless --scene Nope)
run_program(2 "" "nubaro: --language needs a language\n" ${PROGRAM} --headless --language)
execute_process(COMMAND ${PROGRAM} --headless --language spanish --scene Game1_Tablet RESULT_VARIABLE code
                OUTPUT_QUIET ERROR_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "a language in small letters and a known scene: exit code ${code}")
endif()
file(REMOVE_RECURSE ${WORK})

# What could not be written to standard output is a failure, whatever printed it.
foreach(args "--version" "--scenes" "--help")
  execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE code OUTPUT_FILE /dev/full ERROR_VARIABLE err)
  if(NOT code EQUAL 1 OR NOT err MATCHES "^nubaro: cannot write to standard output: No space left on device\n$")
    message(FATAL_ERROR "${args} >/dev/full: exit code ${code}, said [${err}]")
  endif()
endforeach()

# --help tells what each option of the usage does, on a line of its own.
execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE code OUTPUT_VARIABLE help)
# The usage is the lines before the first empty one (brackets would split a CMake list oddly).
string(FIND "${help}" "\n\n" usage_end)
string(SUBSTRING "${help}" 0 ${usage_end} usage)
string(REGEX REPLACE "[][|]" " " usage "${usage}")
string(REGEX MATCHALL "--[a-z]+" usage_options "${usage}")
list(REMOVE_DUPLICATES usage_options)
list(LENGTH usage_options count)
if(NOT code EQUAL 0 OR count LESS 12)
  message(FATAL_ERROR "--help: exit code ${code}, options in the usage [${usage_options}]\n${help}")
endif()
foreach(option ${usage_options})
  if(NOT help MATCHES "\n  ${option}[ ,][^\n]*[a-z]")
    message(FATAL_ERROR "--help does not say what ${option} does:\n${help}")
  endif()
endforeach()
