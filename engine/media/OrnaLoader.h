// ILoader<T>: reads files into objects of media type T and writes them back.
//
// A loader is registered with CMediaManager for one or more file extensions and owned by it from then on. A
// format that is only read (or only written) keeps the other operation's default, which raises CLoadingFailed.
// What LoadFromFile returns belongs to the caller: a CImage is a plain heap object to delete, a resource
// (model, shader program) arrives with a reference count of 1 for the caller to adopt.
#pragma once

#include <Orna/OrnaException.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaRaise.h>

#include <string>

namespace Orna {

template <class T>
class ORNA_EXPORT ILoader
{
public:
    virtual ~ILoader() {}

    // A new object built from the file; raises CLoadingFailed when the file cannot be read.
    virtual T* LoadFromFile(const std::string& Filename)
    {
        ORNA_THROW(CLoadingFailed(Filename, "The loader registered for this format does not take care of the import",
                                  "ILoader::LoadFromFile"));
    }

    // Writes the object to the file, replacing it; raises CLoadingFailed when it cannot be written.
    virtual void SaveToFile(const T* /*Object*/, const std::string& Filename)
    {
        ORNA_THROW(CLoadingFailed(Filename, "The loader registered for this format does not take care of the export",
                                  "ILoader::SaveToFile"));
    }
};

} // namespace Orna
