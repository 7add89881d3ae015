# Build settings. Secrets are never committed: they default to empty and
# are passed at configure time (-D...) by whoever builds a release.
set(MORVASTA_CREDENCIAL_DIARIO "" CACHE STRING "Journal-upload credential (64 hex characters); empty switches the journal off")
set(MORVASTA_HOST_BACKEND "api.morvasta.app" CACHE STRING "Default back-end host (https)")
set(MORVASTA_DOMINIO_PROPIO "morvasta.app" CACHE STRING "The maker's own domain")
set(MORVASTA_CLAVE_ACTUALIZADOR "" CACHE STRING "Updater public key: base64 of a minisign public-key file")
set(MORVASTA_LANZADOR_INSTALADOR "" CACHE STRING
    "Linux only: full path of the program that starts a verified installer (it gets msiexec's arguments); empty: installing refuses")
set(MORVASTA_GOOGLE_CLIENTE_ID "" CACHE STRING "Google OAuth client identifier")
set(MORVASTA_GOOGLE_CLIENTE_SECRETO "" CACHE STRING "Google OAuth client secret")
set(MORVASTA_URL_DESCARGA_WEBVIEW "https://developer.microsoft.com/microsoft-edge/webview2/" CACHE STRING "Where the web-view runtime is downloaded (Windows hint)")
# Links the interface may ask the host to open: https only on these hosts
# (lower case), besides phone numbers and e-mail addresses.
set(MORVASTA_SITIOS_PERMITIDOS "wa.me;api.whatsapp.com;${MORVASTA_DOMINIO_PROPIO}" CACHE STRING
    "Hosts an https link may name (list): chat short links, chat API, the product's web site")
set(MORVASTA_ENLACE_DE_MAPA "https://www.google.com/maps/search/?api=1&query=" CACHE STRING
    "Start of the map-search address; the position follows as lat,lon")
option(MORVASTA_PRUEBAS "Test hooks (window automation for end-to-end tests); never in a release" ON)
option(MORVASTA_HERRAMIENTAS_DESARROLLO "Web inspector in the window; never in a release" OFF)

# The hosts become a C++ array; only host-name characters may reach it.
if(NOT MORVASTA_SITIOS_PERMITIDOS)
  message(FATAL_ERROR "MORVASTA_SITIOS_PERMITIDOS is empty")
endif()
set(MORVASTA_SITIOS_PERMITIDOS_CPP "")
foreach(sitio IN LISTS MORVASTA_SITIOS_PERMITIDOS)
  if(NOT sitio MATCHES "^[a-z0-9]([a-z0-9.-]*[a-z0-9])?$")
    message(FATAL_ERROR "MORVASTA_SITIOS_PERMITIDOS: \"${sitio}\" is not a lower-case host name")
  endif()
  string(APPEND MORVASTA_SITIOS_PERMITIDOS_CPP "\"${sitio}\", ")
endforeach()
if(NOT MORVASTA_ENLACE_DE_MAPA MATCHES "^https://[a-z0-9.-]+/[^\"\\]*$")
  message(FATAL_ERROR "MORVASTA_ENLACE_DE_MAPA must be an https address without quotes or backslashes")
endif()

if(MORVASTA_LANZADOR_INSTALADOR AND NOT MORVASTA_LANZADOR_INSTALADOR MATCHES "^/[^\"\\]*$")
  message(FATAL_ERROR "MORVASTA_LANZADOR_INSTALADOR must be a full path without quotes or backslashes")
endif()

set(MORVASTA_GENERADO ${CMAKE_BINARY_DIR}/generado)
configure_file(${CMAKE_SOURCE_DIR}/cmake/ajustes_compilacion.hpp.in
               ${MORVASTA_GENERADO}/ajustes_compilacion.hpp @ONLY)
