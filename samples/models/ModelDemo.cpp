// ModelDemo: one model turning about its up axis; "load", "loadmodel" and "loadtexture" replace it from the
// console, "anims" lists its animations, "anim <name>" plays one in a loop and "anim" alone stops on frame 0.
#include "ModelSample.h"

#include <Orna/OrnaConsole.h>
#include <Orna/OrnaStringUtil.h>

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
        RegisterAnimationCommands();
        LoadModel("newcyb.md2");
        LoadTexture("newcyb.tga");
    }

    void ModelChanged() override { SetInfoText(ModelInfo() + AnimationInfo()); }

    void Animate(double time) override
    {
        m_Rotation = CMatrix4::MakeRotationZ(TurnAngle(time, 1500));
        AdvanceAnimation(time);
    }

    void DrawScene() override { DrawModel(m_Rotation); }

    // The animation commands: "anims" lists the animations, "anim <name>" plays one in a loop, "anim" alone
    // stops on frame 0; the information text names the animation being played.
    class CPlayCommand : public Console::IFunction
    {
    public:
        explicit CPlayCommand(CSampleApp& app) : m_App(app) {}

        std::string Execute(const std::string& Params) override
        {
            std::string name = Params;
            CStringUtil::Trim(name);
            m_App.Play(name);
            return "";
        }

    private:
        CSampleApp& m_App;
    };

    void RegisterAnimationCommands()
    {
        CConsole& console = CConsole::Instance();
        console.RegisterCommand("anims", Console::Bind(&CSampleApp::ListAnimations, *this),
                                "anims (lists the model's animations)");
        console.RegisterCommand("anim", Console::CFunctor(new CPlayCommand(*this)),
                                "anim <name> (plays it in a loop), anim (stops on frame 0)");
    }

    std::string ListAnimations() const
    {
        const CAnimatedModel* model = m_Model.Animated();
        if (!model)
            return "The model has no animation";
        std::string list;
        for (const CAnimatedModel::TAnimation& animation : model->GetAnimations())
            list += (list.empty() ? "" : ", ") + animation.Name + " (" + std::to_string(animation.FrameCount) +
                    (animation.FrameCount == 1 ? " frame)" : " frames)");
        return list;
    }

    // Raises, with the model's animations named, for a name the model does not have.
    void Play(const std::string& name)
    {
        CAnimatedModel* model = m_Model.Animated();
        if (!model)
            return;
        if (name.empty())
            model->Stop();
        else
            model->Play(name, true);
        SetInfoText(ModelInfo() + AnimationInfo());
    }

    std::string AnimationInfo() const
    {
        const CAnimatedModel* model = m_Model.Animated();
        return model && model->GetAnimation() ? "\nAnimation: " + model->GetAnimation()->Name : "";
    }

    void AdvanceAnimation(double time)
    {
        if (CAnimatedModel* model = m_Model.Animated(); model && m_LastTime >= 0)
            model->Advance(time - m_LastTime);
        m_LastTime = time;
    }

    CMatrix4 m_Rotation;
    double m_LastTime = -1;
};

} // namespace

int main()
{
    return RunSample<CSampleApp>("ORNA Sample: ModelLoader");
}
