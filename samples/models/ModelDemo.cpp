// ModelDemo: one model turning about its up axis; "load", "loadmodel" and "loadtexture" replace it from the
// console.
#include "ModelSample.h"

#include <Orna/OrnaConsole.h>

using namespace Orna;
using namespace Orna::Samples;

namespace {

class CSampleApp : public CModelSample
{
public:
    CSampleApp()
        : CModelSample({{"Textures", "Fonts", "Models"}, CColor(255, 255, 255), true, STATISTICS_PLACEHOLDER}, 40)
    {
    }

private:
    void BuildScene() override { SetModelView(); }

    std::string InitialInfoText() override
    {
        m_Model.SetNames("newcyb.md2", "newcyb.tga");
        return ModelInfo();
    }

    void AfterFrame() override
    {
        RegisterModelCommands();
        LoadModel("newcyb.md2");
        LoadTexture("newcyb.tga");
    }

    void ModelChanged() override { SetInfoText(ModelInfo()); }

    void Animate(double time) override { m_Rotation = CMatrix4::MakeRotationZ(TurnAngle(time, 1500)); }

    void DrawScene() override { DrawModel(m_Rotation); }

    CMatrix4 m_Rotation;
};

} // namespace

int main()
{
    return RunSample<CSampleApp>("ORNA Sample: ModelLoader");
}
