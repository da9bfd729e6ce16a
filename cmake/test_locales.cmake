# SPDX-License-Identifier: GPL-3.0-or-later
# The tests also run in a decimal-comma locale (de_DE) and in one whose date
# form has multibyte separators (ja_JP). localedef makes them in the build
# folder, so they need no system locale and no root; tests point LOCPATH at
# that folder.
set(TALLIMAR_TEST_LOCALES de_DE.UTF-8 ja_JP.UTF-8)
# Made as well for the date tests alone: a date form that names the month.
set(TALLIMAR_DATE_LOCALES ar_EG.UTF-8)
set(TALLIMAR_LOCPATH ${CMAKE_BINARY_DIR}/locales)
set(TALLIMAR_TEST_LOCALES_MADE)

find_program(LOCALEDEF localedef)
set(locale_files)
foreach(locale ${TALLIMAR_TEST_LOCALES} ${TALLIMAR_DATE_LOCALES})
  string(REPLACE ".UTF-8" "" source ${locale})
  if(LOCALEDEF AND EXISTS /usr/share/i18n/locales/${source})
    # localedef writes into the locale's folder but does not make it; Ninja
    # makes the folders of its outputs, the Makefile generator does not.
    add_custom_command(OUTPUT ${TALLIMAR_LOCPATH}/${locale}/LC_TIME
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TALLIMAR_LOCPATH}/${locale}
      COMMAND ${LOCALEDEF} -i ${source} -f UTF-8 ${TALLIMAR_LOCPATH}/${locale}
      COMMENT "Making the ${locale} locale for the tests" VERBATIM)
    list(APPEND locale_files ${TALLIMAR_LOCPATH}/${locale}/LC_TIME)
    if(NOT locale IN_LIST TALLIMAR_DATE_LOCALES)
      list(APPEND TALLIMAR_TEST_LOCALES_MADE ${locale})
    endif()
  else()
    message(WARNING "localedef or the locale source of ${source} is missing "
      "(Debian package locales): the ${locale} tests are left out")
  endif()
endforeach()
if(locale_files)
  add_custom_target(tallimar_test_locales ALL DEPENDS ${locale_files})
endif()
