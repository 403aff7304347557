# Writes the desktop entry at install time, once the prefix is known (`cmake --install --prefix P`
# and DESTDIR both come only then), with Exec naming the installed program by its full path: a
# launcher looks the program up in its own PATH, and a first install into ~/.local is not on it.
#
# Called from the install script with ZENTROVA_DESKTOP_IN (the template), ZENTROVA_DESKTOP_OUT
# (where to write it), ZENTROVA_BINDIR and ZENTROVA_DATADIR (each relative to the prefix, or
# absolute).

macro(zentrova_full_path dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}")
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
endmacro()

zentrova_full_path("${ZENTROVA_BINDIR}" bindir)
zentrova_full_path("${ZENTROVA_DATADIR}" datadir)
set(program "${bindir}/zentrova")

# freedesktop.org's rules for Exec: a path with a reserved character goes in double
# quotes, inside which ", `, $ and \ take a backslash; then the value, a string, escapes each
# backslash again, and a literal % is written %%.
set(exec "${program}")
string(REGEX MATCH "[] \t\"'\\\\><~|&;$*?#()`[]" reserved "${program}")
if(reserved)
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
if(program MATCHES "%")
  message(WARNING "The program's path holds a %, written %% in the desktop entry as freedesktop.org asks; "
                  "GLib's launchers look for the program without undoing that and won't start it: ${program}")
endif()
if(exec MATCHES "\n")
  message(FATAL_ERROR "The program's path holds a line break, which a desktop entry can't name: ${program}")
endif()

set(ZENTROVA_EXEC "${exec}")
configure_file("${ZENTROVA_DESKTOP_IN}" "${ZENTROVA_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${ZENTROVA_DESKTOP_OUT}")
