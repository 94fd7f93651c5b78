// CMediaManager: finds media files and turns them into engine objects through the registered loaders.
//
// It keeps a set of search directories and, for each media type of TMediaList (models, images, shader
// programs), a table from lower-case file extension to the loader of that format. Loading searches the file,
// picks the loader by extension and lets it build the object; saving picks the loader by the target's extension.
// The manager owns its loaders: a loader is deleted when no extension refers to it any more, and at the latest
// when the manager is destroyed. The root creates the manager and registers the engine's loaders.
#pragma once

#include <Orna/OrnaException.h>
#include <Orna/OrnaExport.h>
#include <Orna/OrnaFile.h>
#include <Orna/OrnaLoader.h>
#include <Orna/OrnaRaise.h>
#include <Orna/OrnaSingleton.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaStringUtil.h>
#include <Orna/OrnaTypeList.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Orna {

class CImage;
class CModel;
class IShaderBase;

// The loader table of one media type.
template <class T>
class ORNA_EXPORT CMediaHolder
{
protected:
    typedef std::map<std::string, CSmartPtr<ILoader<T>>> TLoaderMap;

    TLoaderMap m_Loaders;
};

typedef TypeList<CModel, TypeList<CImage, TypeList<IShaderBase, NullType>>> TMediaList;

class ORNA_EXPORT CMediaManager : public CSingleton<CMediaManager>, public CScatteredHierarchy<TMediaList, CMediaHolder>
{
public:
    // Adds a directory to search; a separator is appended when it ends in neither "\" nor "/".
    void AddSearchPath(const std::string& Path);

    // The first existing file among the unchanged name and the name under each search directory, in ascending
    // byte order of the directories; raises CLoadingFailed when there is none.
    CFile FindMedia(const CFile& Filename) const;

    // Takes ownership of `Loader` and registers it for every extension of the list (separated by spaces or
    // punctuation, e.g. "bmp, dds"), case-insensitively. The last registration for an extension wins; a loader
    // left without extensions is deleted.
    template <class T>
    void RegisterLoader(ILoader<T>* Loader, const std::string& ExtensionList)
    {
        CSmartPtr<ILoader<T>> loader = SharedLoader(Loader);
        std::vector<std::string> extensions;
        CStringUtil::Split(ExtensionList, extensions, EXTENSION_DELIMITERS);
        for (const std::string& extension : extensions)
            CMediaHolder<T>::m_Loaders[CStringUtil::ToLower(extension)] = loader;
    }

    // A new object from the file found by FindMedia, built by the loader of its extension, which receives the
    // found path. The caller owns the result (see ILoader).
    template <class T>
    T* LoadMediaFromFile(const CFile& Filename) const
    {
        const CFile path = FindMedia(Filename);
        return FindLoader<T>(path)->LoadFromFile(path.Fullname());
    }

    // Writes the object where `Filename` says (no search), with the loader of its extension.
    template <class T>
    void SaveMediaToFile(const T* Object, const CFile& Filename) const
    {
        FindLoader<T>(Filename)->SaveToFile(Object, Filename.Fullname());
    }

    // The loader registered for the file's extension; raises CLoadingFailed when there is none.
    template <class T>
    ILoader<T>* FindLoader(const CFile& Filename) const
    {
        const typename CMediaHolder<T>::TLoaderMap& loaders = CMediaHolder<T>::m_Loaders;
        typename CMediaHolder<T>::TLoaderMap::const_iterator found =
            loaders.find(CStringUtil::ToLower(Filename.Extension()));
        if (found == loaders.end() || !found->second)
            ORNA_THROW(CLoadingFailed(Filename.Fullname(), "No loader takes care of this file format",
                                      "CMediaManager::FindLoader"));
        return found->second;
    }

private:
    friend class CSingleton<CMediaManager>;

    static constexpr const char* EXTENSION_DELIMITERS = " /\\*.,;|-_\t\n'\"";

    CMediaManager();
    ~CMediaManager();

    // The table entry's pointer when `Loader` is registered already, so that one loader never gets two
    // counters (and two deletes); a new owner otherwise.
    template <class T>
    CSmartPtr<ILoader<T>> SharedLoader(ILoader<T>* Loader) const
    {
        for (const typename CMediaHolder<T>::TLoaderMap::value_type& entry : CMediaHolder<T>::m_Loaders)
            if (entry.second.Get() == Loader)
                return entry.second;
        return CSmartPtr<ILoader<T>>(Loader);
    }

    std::set<std::string> m_Paths;
};

extern template class CSingleton<CMediaManager>;

} // namespace Orna
