# The compiler's warnings for every target of this tree.
#
# -Wmissing-field-initializers is off: it reports every designated
# initializer that leaves members out ({.name = n, .caption = c}), and this
# code leaves them out on purpose, so that they take the default that the
# struct's own declaration gives them (ui::FieldSpec and its helpers in
# src/platform/ui/formspec.h, and the specs built on them, are made this way
# throughout). GCC cannot tell that case from a positional initializer that
# misses a member, so the warning goes as a whole: write aggregates of more
# than a member or two with designators.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

# CI builds with TARVANE_WERROR=ON (.ci/run), so that a new warning in our
# own sources fails its run; the Qt, GoogleTest and other headers come in as
# system headers, whose warnings the compiler does not report.
option(TARVANE_WERROR "Treat compiler warnings as errors" OFF)
if(TARVANE_WERROR)
  add_compile_options(-Werror)
endif()
