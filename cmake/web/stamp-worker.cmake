# cmake -DSITE=... -DTEMPLATE=... -P stamp-worker.cmake: writes SITE/sw.js
# from TEMPLATE with VERSION made from every file it keeps, so that a build
# that changes any of them is a new version to the browser.
set(sums "")
foreach(name index.html game.js page.css manifest.webmanifest highway-hop.js highway-hop.wasm highway-hop.data)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND sums ${sum})
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${TEMPLATE} text)
string(REPLACE "@VERSION@" ${version} text "${text}")
file(WRITE ${SITE}/sw.js "${text}")
