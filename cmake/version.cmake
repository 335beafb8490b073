# Reads the version and its date from debian/changelog before project().
# The version is written once, in debian/changelog; the screens, the man
# page, the metainfo and the package all take it from there. The first line
# reads "shirewise (1.21-1) ...": the game's version, then the package's
# revision. Its date (the trailer of that entry) dates the man page and the
# release.
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog sw_changelog_top LIMIT_COUNT 1)
if(NOT sw_changelog_top MATCHES "^shirewise \\(([0-9]+(\\.[0-9]+)*)-[0-9]+\\) ")
  message(FATAL_ERROR "debian/changelog: its first line names no version: ${sw_changelog_top}")
endif()
set(sw_version ${CMAKE_MATCH_1})
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog sw_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT sw_changelog_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: its first entry has no date: ${sw_changelog_trailer}")
endif()
set(sw_day ${CMAKE_MATCH_1})
set(sw_year ${CMAKE_MATCH_3})
set(sw_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND sw_months ${CMAKE_MATCH_2} sw_month)
math(EXPR sw_month "${sw_month} + 1" OUTPUT_FORMAT DECIMAL)
foreach(part sw_month sw_day)
  if(${part} LESS 10)
    set(${part} 0${${part}})
  endif()
endforeach()
set(SHIREWISE_RELEASE_DATE ${sw_year}-${sw_month}-${sw_day})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog)
