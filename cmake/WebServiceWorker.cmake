# Writes the page's service worker with a version made from the page's files, so every build
# that changes what is served gets an offline copy of its own (cmake -DPAGE_DIR -DTEMPLATE -P).
set(hashes "")
foreach(name index.html page.js manifest.webmanifest icon.svg plinkwell.js plinkwell.wasm
        plinkwell.data)
  file(SHA256 "${PAGE_DIR}/${name}" hash)
  string(APPEND hashes "${hash}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 PLINKWELL_WEB_VERSION)
configure_file("${TEMPLATE}" "${PAGE_DIR}/sw.js" @ONLY)
