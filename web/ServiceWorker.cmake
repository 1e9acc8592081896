# Writes the page's service worker from its template: the cache it fills is named after a hash of
# the files it caches (and it caches these), so a new build replaces the old cache and an unchanged one keeps it.
# cmake -DPAGE=<page folder> -DTEMPLATE=<sw.js> -P ServiceWorker.cmake
set(files index.html manifest.webmanifest icon-192.png icon-512.png quaystack.js quaystack.wasm quaystack.data
  Legal/privacy_policy.html Legal/terms_and_conditions.html)
set(hashes "")
foreach(file IN LISTS files)
  file(SHA256 ${PAGE}/${file} hash)
  string(APPEND hashes ${hash})
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 build)
file(READ ${TEMPLATE} text)
list(TRANSFORM files PREPEND "'./")
list(TRANSFORM files APPEND "'")
list(JOIN files ", " names)
string(REPLACE "@BUILD@" ${build} text "${text}")
string(REPLACE "@FILES@" "'./', ${names}" text "${text}")
file(WRITE ${PAGE}/sw.js "${text}")
