# SPDX-License-Identifier: MIT
# The hardening Debian's dpkg-buildflags gives a package on amd64, for every build of the
# programs, so that the package and a build from source agree: stack canaries, stack clash and
# control-flow protection, glibc's checked string and memory functions, and the relocations
# resolved at start and then made read-only.
#
# Level 3 of the checked functions, not 2: level 2 checks only calls whose buffer size is known
# when compiling, and these programs make none (their fixed-size copies are inlined), so it
# would check nothing; level 3 also checks sizes known only at run time.
# The checked functions need optimisation, and the sanitizers (the fuzz targets' too) put their
# own checks on those functions, so those builds go without them.
if(KESTRELLE_SANITIZE STREQUAL "" AND NOT KESTRELLE_FUZZ)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=3>)
endif()
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection)
add_link_options(LINKER:-z,relro,-z,now)
