// The fixture of the model tests: a root on the stand-in libraries with a recording render system active, which
// also remembers the buffers a model binds, so that a test reads back the vertices and indices it draws.
#pragma once

#include "OrnaRecordingRenderSystem.h"
#include "OrnaTestEngine.h"

#include <Orna/OrnaModel.h>
#include <Orna/OrnaSmartPtr.h>
#include <Orna/OrnaVector3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orna::Tests {

// Remembers the declaration and the buffers last bound, besides recording the calls. Its vertex colours have a
// form of their own, so that a test tells the word it returns from a colour written without asking it.
class CBindingRecorder : public CRecordingRenderSystem
{
public:
    unsigned long ConvertColor(const CColor& color) const override;
    void SetDeclaration(const IDeclaration* declaration) override;
    void SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride, unsigned long minVertex,
               unsigned long maxVertex) override;
    void SetIB(const IBufferBase* buffer, unsigned long stride) override;

    const IDeclaration* m_pLastDeclaration = nullptr;
    const IBufferBase* m_pLastVB = nullptr;
    const IBufferBase* m_pLastIB = nullptr;
};

typedef CSmartPtr<CModel, CResourcePolicy> TModelPtr;

class CModelTest : public CEngineTest
{
protected:
    CModelTest();

    // The calls made since the last look.
    std::vector<std::string> Calls() { return m_RenderSystem.TakeCalls(); }

    struct TDrawnMesh
    {
        std::vector<CModel::TVertex> Vertices;
        std::vector<unsigned short> Indices;
    };
    // What the model draws, read from the buffers that Render binds (the calls of that Render are dropped).
    TDrawnMesh Drawn(const CModel& model);

    // The model loaded through the media manager from the bytes, saved under that name first.
    TModelPtr Load(const std::string& file, const std::vector<unsigned char>& bytes);
    // The full message of the CLoadingFailed that loading the bytes raises ("no exception" if none).
    std::string LoadFailure(const std::string& file, const std::vector<unsigned char>& bytes);
    // Loading the bytes raises the CLoadingFailed of that loader (`where`, its source name) with that message,
    // and nothing is created on the render system.
    testing::AssertionResult Refuses(const std::string& file, const std::vector<unsigned char>& bytes,
                                     const std::string& where, const std::string& source, const std::string& message);

    CBindingRecorder m_RenderSystem;
};

// Each component equal within float precision.
void ExpectVector(const CVector3<float>& expected, const CVector3<float>& actual, const char* what);

// The beginning of the full message of a CLoadingFailed raised by a model loader.
std::string LoaderFailureText(const std::string& where, const std::string& source, const std::string& file,
                              const std::string& message);

} // namespace Orna::Tests
