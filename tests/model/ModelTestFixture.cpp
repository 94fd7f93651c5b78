/*
 * Connects the model tests to a render system that logs its calls and remembers what was bound
 * last. Bytes given to a test are saved to a file and loaded through the media manager, so they
 * take the ordinary loading path. What a model draws is found by rendering it and copying the
 * contents of the buffers it bound. The call log is shared by the whole fixture, and taking it
 * empties it, so the order in which helpers and tests read it matters.
 */
#include "ModelTestFixture.h"

#include "ModelFileWriter.h"
#include "OrnaTestFailures.h"

#include <Orna/OrnaMediaManager.h>

#include <cstring>

namespace Orna::Tests {

namespace {

template <class T>
std::vector<T> Elements(const IBufferBase* buffer)
{
    // Copying with memcpy avoids reading T through a pointer to bytes. The division drops trailing
    // bytes that do not make up a whole element.
    const std::vector<unsigned char>& bytes = CRecordingRenderSystem::BufferBytes(buffer);
    std::vector<T> elements(bytes.size() / sizeof(T));
    std::memcpy(elements.data(), bytes.data(), elements.size() * sizeof(T));
    return elements;
}

} // namespace

unsigned long CBindingRecorder::ConvertColor(const CColor& color) const
{
    // The mask is not zero, so the result differs from the base conversion for every colour, while
    // different base results stay different.
    return CRecordingRenderSystem::ConvertColor(color) ^ 0x00A5C3E1u;
}

void CBindingRecorder::SetDeclaration(const IDeclaration* declaration)
{
    m_pLastDeclaration = declaration;
    CRecordingRenderSystem::SetDeclaration(declaration);
}

void CBindingRecorder::SetVB(unsigned int stream, const IBufferBase* buffer, unsigned long stride,
                             unsigned long minVertex, unsigned long maxVertex)
{
    // Only the address is kept, without ownership, so it is of use only while the buffer exists.
    m_pLastVB = buffer;
    CRecordingRenderSystem::SetVB(stream, buffer, stride, minVertex, maxVertex);
}

void CBindingRecorder::SetIB(const IBufferBase* buffer, unsigned long stride)
{
    m_pLastIB = buffer;
    CRecordingRenderSystem::SetIB(buffer, stride);
}

CModelTest::CModelTest()
{
    // Registers the render system with the root before making it the active one.
    Root().AddRenderSystem(&m_RenderSystem);
    Root().SetRenderSystem(&m_RenderSystem);
}

CModelTest::TDrawnMesh CModelTest::Drawn(const CModel& model)
{
    // Taking the log empties it, so the pending calls are put back after the render; a test can
    // still check them after looking at the mesh.
    const std::vector<std::string> before = Calls();
    model.Render();
    m_RenderSystem.Calls() = before;
    return {Elements<CModel::TVertex>(m_RenderSystem.m_pLastVB), Elements<unsigned short>(m_RenderSystem.m_pLastIB)};
}

TModelPtr CModelTest::Load(const std::string& file, const std::vector<unsigned char>& bytes)
{
    SaveBytes(file, bytes);
    return TModelPtr(CMediaManager::Instance().LoadMediaFromFile<CModel>(CFile(file)));
}

std::string CModelTest::LoadFailure(const std::string& file, const std::vector<unsigned char>& bytes)
{
    // The handle that Load returns is dropped at once, so a model that loads after all does not
    // outlive the call.
    return FailureMessage<CLoadingFailed>([&] { Load(file, bytes); });
}

testing::AssertionResult CModelTest::Refuses(const std::string& file, const std::vector<unsigned char>& bytes,
                                             const std::string& where, const std::string& source,
                                             const std::string& message)
{
    // Throws away earlier calls, so that the check below sees only those of this load.
    Calls();
    const std::string text = LoadFailure(file, bytes);
    const std::vector<std::string> calls = Calls();
    // The text has to begin with the expected part, not equal it, since that part stops before the
    // line number.
    if (text.find(LoaderFailureText(where, source, file, message)) != 0)
        return testing::AssertionFailure() << "the failure is: " << text;
    // Something created and then deleted again also fails here, as its calls remain in the log.
    if (!calls.empty())
        return testing::AssertionFailure() << "something was created: " << calls.front();
    return testing::AssertionSuccess();
}

void ExpectVector(const CVector3<float>& expected, const CVector3<float>& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << what;
}

std::string LoaderFailureText(const std::string& where, const std::string& source, const std::string& file,
                              const std::string& message)
{
    return "EXCEPTION CLoadingFailed in " + where + "\nError in the load of '" + file + "'\n" + message + "\nFile: '" +
           source + "' Line: ";
}

} // namespace Orna::Tests
