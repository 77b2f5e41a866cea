/*
 * Merges the files that the font registry and the resource loader failed to read into one list,
 * and tells whether the loader still has requests pending. A missing registry or loader
 * contributes nothing.
 */
#include "framework/DataFiles.h"

#include <algorithm>

#include "GameLib/FontRegistry.h"
#include "GameLib/ResourceLoader.h"

namespace app {

std::vector<std::string> unreadableDataFiles()
{
    std::vector<std::string> files;
    if (const glb::FontRegistry* fonts = glb::fontRegistry())
        files = fonts->missingFiles();
    if (const glb::ResourceLoader* loader = glb::resourceLoader())
        for (const std::string& f : loader->failedFiles())
            if (std::find(files.begin(), files.end(), f) == files.end())
                files.push_back(f);
    return files;
}

bool dataFilesLoading()
{
    const glb::ResourceLoader* loader = glb::resourceLoader();
    return loader != nullptr && loader->getRequestCount() != 0;
}

} // namespace app
