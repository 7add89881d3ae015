# Build settings. Secrets are never committed: they default to empty and
# are passed at configure time (-D...) by whoever builds a release.
set(MORVASTA_CREDENCIAL_DIARIO "" CACHE STRING "Journal-upload credential (64 hex characters); empty switches the journal off")
set(MORVASTA_HOST_BACKEND "api.morvasta.app" CACHE STRING "Default back-end host (https)")
set(MORVASTA_DOMINIO_PROPIO "morvasta.app" CACHE STRING "The maker's own domain")
set(MORVASTA_CLAVE_ACTUALIZADOR "" CACHE STRING "Updater public key: base64 of a minisign public-key file")
set(MORVASTA_GOOGLE_CLIENTE_ID "" CACHE STRING "Google OAuth client identifier")
set(MORVASTA_GOOGLE_CLIENTE_SECRETO "" CACHE STRING "Google OAuth client secret")
set(MORVASTA_URL_DESCARGA_WEBVIEW "https://developer.microsoft.com/microsoft-edge/webview2/" CACHE STRING "Where the web-view runtime is downloaded (Windows hint)")
option(MORVASTA_PRUEBAS "Test hooks (window automation for end-to-end tests); never in a release" ON)
option(MORVASTA_HERRAMIENTAS_DESARROLLO "Web inspector in the window; never in a release" OFF)

set(MORVASTA_GENERADO ${CMAKE_BINARY_DIR}/generado)
configure_file(${CMAKE_SOURCE_DIR}/cmake/ajustes_compilacion.hpp.in
               ${MORVASTA_GENERADO}/ajustes_compilacion.hpp @ONLY)
