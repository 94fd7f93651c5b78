// Models loaded from MD2 and MDL files and drawn by the OpenGL render system, read back as pixels: each shows its
// texture, the right way round, where its matrices put it.
#include "ModelFileWriter.h"
#include "OrnaTestDisplay.h"

#include <Orna/OrnaAnimatedModel.h>
#include <Orna/OrnaImage.h>
#include <Orna/OrnaMatrix4.h>
#include <Orna/OrnaMediaManager.h>
#include <Orna/OrnaModel.h>
#include <Orna/OrnaSmartPtr.h>

#include <functional>

using namespace Orna;
using namespace Orna::Tests;

namespace {

const unsigned int SIZE = 160;
const CColor RED(255, 0, 0), BLUE(0, 0, 255), WHITE(255, 255, 255), YELLOW(255, 243, 27), BLACK(0, 0, 0);

// The palette indices of those colours in MDL skins.
const std::uint8_t RED_INDEX = 251, BLUE_INDEX = 208, WHITE_INDEX = 254, YELLOW_INDEX = 111;

CMatrix4 Translation(float x, float y)
{
    CMatrix4 translation;
    translation(3, 0) = x;
    translation(3, 1) = y;
    return translation;
}

// The four quadrants of a square picture, top left first in reading order.
template <class T>
void FillQuadrants(int side, const T (&colours)[4], const std::function<void(int, int, const T&)>& set)
{
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            set(x, y, colours[2 * (2 * y / side) + 2 * x / side]);
}

// A square of two triangles from (0, 0) to (64, 64) in model space, with texture coordinates from 0 to 1 on a
// 2 x 2 skin.
CMD2File SquareMD2()
{
    const TMD2Corner topLeft = {{0, 0, 0, 0}, {0, 0}}, topRight = {{64, 0, 0, 0}, {2, 0}},
                     bottomLeft = {{0, 64, 0, 0}, {0, 2}}, bottomRight = {{64, 64, 0, 0}, {2, 2}};
    CMD2File file;
    file.SkinWidth = 2;
    file.SkinHeight = 2;
    file.AddTriangle({topLeft, topRight, bottomLeft});
    file.AddTriangle({bottomLeft, topRight, bottomRight});
    return file;
}

// A square of two triangles from (0, 0) to (128, 128) in the file, halved by the header's scale, on a 16 x 16
// skin of four quadrants: red, blue on top, white, yellow below.
CMDLFile SquareMDL()
{
    const TMDLCorner topLeft = {{0, 0, 0, 0}, {0, 0, 0}}, topRight = {{128, 0, 0, 0}, {0, 16, 0}},
                     bottomLeft = {{0, 128, 0, 0}, {0, 0, 16}}, bottomRight = {{128, 128, 0, 0}, {0, 16, 16}};
    CMDLFile file;
    file.SkinWidth = 16;
    file.SkinHeight = 16;
    file.Scale[0] = file.Scale[1] = 0.5f;
    std::vector<std::uint8_t> picture(16 * 16);
    const std::uint8_t indices[4] = {RED_INDEX, BLUE_INDEX, WHITE_INDEX, YELLOW_INDEX};
    FillQuadrants<std::uint8_t>(16, indices,
                                [&](int x, int y, const std::uint8_t& index) { picture[16 * y + x] = index; });
    file.Skins.push_back({MDL_SINGLE, {picture}});
    file.AddTriangle(1, {topLeft, topRight, bottomLeft});
    file.AddTriangle(1, {bottomLeft, topRight, bottomRight});
    return file;
}

// Draws the model with its modelview matrix, in pixel coordinates over a black background.
class CModelApp : public CTestApp
{
public:
    CModelApp(CSmartPtr<CModel, CResourcePolicy> model, const CMatrix4& modelView)
        : m_Model(model), m_ModelView(modelView)
    {
    }

protected:
    void Init() override
    {
        GetRenderSystem()->LoadMatrix(MAT_PROJECTION, CMatrix4::MakePixelProjection(SIZE, SIZE));
        GetRenderSystem()->LoadMatrix(MAT_MODELVIEW, m_ModelView);
    }

    void Draw() override { m_Model->Render(); }

private:
    CSmartPtr<CModel, CResourcePolicy> m_Model;
    CMatrix4 m_ModelView;
};

class GLModel : public CDisplayTest
{
protected:
    GLModel() { OpenWindow(SIZE, SIZE); }

    CSmartPtr<CModel, CResourcePolicy> Load(const std::string& file, const std::vector<unsigned char>& bytes)
    {
        SaveBytes(file, bytes);
        return CSmartPtr<CModel, CResourcePolicy>(CMediaManager::Instance().LoadMediaFromFile<CModel>(CFile(file)));
    }

    // The second frame of the model drawn, so that nothing of the window's first showing is left; alpha is set
    // to 255 everywhere, since what the frame keeps of it depends on the visual.
    CFrame Frame(CSmartPtr<CModel, CResourcePolicy> model, const CMatrix4& modelView)
    {
        CModelApp app(model, modelView);
        CImage image = SecondFrame(app).GetImage();
        for (int y = 0; y < image.GetSize().y; ++y)
            for (int x = 0; x < image.GetSize().x; ++x)
            {
                const CColor pixel = image.GetPixel(x, y);
                image.SetPixel(x, y, CColor(pixel.GetRed(), pixel.GetGreen(), pixel.GetBlue(), 255));
            }
        return CFrame(image);
    }
};

// The four quadrants of a 64-pixel square at (left, top) with its colours, away from where filtering blends them,
// and the background around the square.
void ExpectSquare(const CFrame& frame, unsigned int left, unsigned int top, const CColor (&colours)[4])
{
    const unsigned int offsets[2] = {6, 38};
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        EXPECT_TRUE(RegionHasColor(frame, {left + offsets[quadrant % 2], top + offsets[quadrant / 2], 20, 20},
                                   colours[quadrant], 3))
            << "quadrant " << quadrant;
    EXPECT_TRUE(RegionHasColor(frame, {0, 0, SIZE, top - 2}, BLACK, 0)) << "above";
    EXPECT_TRUE(RegionHasColor(frame, {0, top + 66, SIZE, SIZE - top - 66}, BLACK, 0)) << "below";
    EXPECT_TRUE(RegionHasColor(frame, {0, 0, left - 2, SIZE}, BLACK, 0)) << "left";
    EXPECT_TRUE(RegionHasColor(frame, {left + 66, 0, SIZE - left - 66, SIZE}, BLACK, 0)) << "right";
}

} // namespace

TEST_F(GLModel, MD2ModelShowsTheTextureSetOnItWhereItsMatricesPutIt)
{
    CImage texture(CVector2<int>(16, 16), PXF_A8R8G8B8);
    const CColor colours[4] = {RED, BLUE, WHITE, YELLOW};
    FillQuadrants<CColor>(16, colours, [&](int x, int y, const CColor& colour) { texture.SetPixel(x, y, colour); });
    CMediaManager::Instance().SaveMediaToFile(&texture, CFile("quadrants.png"));

    CSmartPtr<CModel, CResourcePolicy> model = Load("square.md2", SquareMD2().Bytes());
    model->SetTexture("quadrants.png");
    ExpectSquare(Frame(model, Translation(40, 30)), 40, 30, colours);
}

TEST_F(GLModel, MDLModelShowsItsSkinWhereItsMatricesPutIt)
{
    CSmartPtr<CModel, CResourcePolicy> model = Load("square.mdl", SquareMDL().Bytes());
    const CColor colours[4] = {RED, BLUE, WHITE, YELLOW};
    ExpectSquare(Frame(model, Translation(80, 60)), 80, 60, colours);
}

TEST_F(GLModel, AnimatedModelHalfWayBetweenTwoFramesIsDrawnHalfWayBetweenTheirPlaces)
{
    CImage texture(CVector2<int>(16, 16), PXF_A8R8G8B8);
    const CColor colours[4] = {RED, BLUE, WHITE, YELLOW};
    FillQuadrants<CColor>(16, colours, [&](int x, int y, const CColor& colour) { texture.SetPixel(x, y, colour); });
    CMediaManager::Instance().SaveMediaToFile(&texture, CFile("quadrants.png"));

    // The square in frame "slide1", and 64 units to the right in frame "slide2".
    CMD2File file = SquareMD2();
    file.FrameName = "slide1";
    file.AddFrame("slide2");
    for (TFileVertex& vertex : file.MoreFrames[0].Vertices)
        vertex.X = static_cast<std::uint8_t>(vertex.X + 64);
    CSmartPtr<CModel, CResourcePolicy> model = Load("slide.md2", file.Bytes());
    model->SetTexture("quadrants.png");
    CAnimatedModel* animated = dynamic_cast<CAnimatedModel*>(model.Get());
    ASSERT_NE(nullptr, animated);

    ExpectSquare(Frame(model, Translation(20, 30)), 20, 30, colours);
    animated->Play("slide", false);
    animated->Advance(50);
    ExpectSquare(Frame(model, Translation(20, 30)), 52, 30, colours);
    animated->Advance(50);
    ExpectSquare(Frame(model, Translation(20, 30)), 84, 30, colours);
}
