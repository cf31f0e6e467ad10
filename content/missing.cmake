# Fails a content step whose tool was not found when the build was configured:
# cmake -DTOOL=<program> -DPACKAGE=<debian package> -DSTEP=<what it makes> -P missing.cmake
message(FATAL_ERROR "content: ${STEP} needs ${TOOL}, which is not installed: install the Debian package ${PACKAGE} (tools/setup.sh does) and configure again")
