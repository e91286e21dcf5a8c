// The conditions of expect and until: each form on a scene built for it, with what the runner
// reports as found; the key-value store with absent keys; the writable folder; sounds and music;
// scenes across a transition.

#include "ScriptTestSupport.h"

#include "audio/SimpleAudioEngine.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouch.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/TransitionFade.h"
#include "ui/Widget.h"

#include <fstream>

namespace festoria::script::testing {
namespace {

// Each test here builds a small scene, runs a short script against it and compares the whole
// report text, and often the exit code, with what the runner should print. The scene is handed
// over as a function that builds it, so pictures and sounds have to be on disk before the run
// starts. Expected reports quote script line numbers, so inserting or removing a script line
// shifts the numbers in the expected text and changes the totals. Runs within one test share the
// fixture's data folder, which is how stored values carry from one run to the next.
stage::Node* namedNode(stage::Node* parent, const std::string& name, bool visible = true)
{
    stage::Node* node = stage::Node::create();
    node->setName(name);
    node->setVisible(visible);
    parent->addChild(node);
    return node;
}

class CheckLayer : public stage::Layer {
public:
    // Every node exists for one or more rows of the case table below, so changing a name, a
    // visibility flag or the number of nodes here changes what those rows must report.
    static CheckLayer* create(const std::string& picture, const std::string& hiddenPicture)
    {
        auto* layer = stage::makeAutoreleased<CheckLayer>();
        // The first of the three is hidden, so `visible star` holds only if the search goes on
        // past the first match, and `count star = 3` only if hidden nodes are counted too.
        for (bool visible : {false, true, true})
            namedNode(layer, "star", visible);
        namedNode(layer, "ghost", false);
        // "inner" has its own visible flag set and is hidden only through its parent, so `hidden
        // inner` holds only when ancestors are taken into account.
        namedNode(namedNode(layer, "panel", false), "inner");

        layer->addChild(stage::Sprite::create(picture));
        // Present in the scene but not shown: a check for this picture must fail although a sprite
        // with it exists.
        stage::Sprite* hidden = stage::Sprite::create(hiddenPicture);
        hidden->setVisible(false);
        layer->addChild(hidden);

        auto* enabled = stage::ui::Widget::create();
        enabled->setName("ChooseCakeLayer");
        layer->addChild(enabled);
        auto* disabled = stage::ui::Widget::create();
        disabled->setName("ChooseFlowerLayer");
        disabled->setEnabled(false);
        layer->addChild(disabled);

        // Position and scale are both fixed here, and the tolerance rows of the table are worked
        // out from 120,200 and 1.5.
        stage::Node* sticker = namedNode(layer, "sticker");
        sticker->setPosition(120, 200);
        sticker->setScale(1.5f);
        return layer;
    }
};

// Over a background of the engine's own layer class, which `scene` looks past.
stage::Scene* sceneWith(stage::Layer* layer)
{
    // The background goes in first, so taking the scene's first child as its name would report the
    // color layer instead of the layer under test.
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::LayerColor::create({40, 80, 160, 255}));
    scene->addChild(layer);
    return scene;
}

// An alias of the shared fixture that gives these tests their own suite name.
class ScriptChecks : public ScriptTest {};

TEST_F(ScriptChecks, EachConditionFormReportsWhatItFound)
{
    // Sprites are created from these exact path strings and the conditions quote the same strings,
    // so both sides name a picture identically.
    const std::string picture = (assetFolder() / "dot.png").string();
    const std::string other = (assetFolder() / "other.png").string();
    writePng(picture, 2, 2);
    writePng(other, 2, 2);

    // `holds` is the outcome of the plain form. `found` describes the state of the scene rather
    // than the condition, so one text serves whichever of the two forms fails.
    struct Case {
        std::string condition;
        bool holds;
        std::string found;
    };
    // The position rows bracket the default tolerance: 0.6 off on both axes passes, 1 off on both
    // fails, and the same 1 passes once a tolerance of 2 is given. For scale, 1.505 is 0.005 away
    // from 1.5 and passes, while 1.6 is 0.1 away and fails a tolerance of 0.05. The count rows
    // also pin the wording: "1 node", but "0 nodes" and "3 nodes".
    const std::vector<Case> cases = {
        {"scene CheckLayer", true, "scene CheckLayer"},
        {"scene HomeLayer", false, "scene CheckLayer"},
        {"visible star", true, "\"star\" visible"},
        {"visible ghost", false, "\"ghost\" hidden"},
        {"visible nobody", false, "no node named \"nobody\""},
        {"hidden inner", true, "\"inner\" hidden"},
        {"exists ghost", true, "a node named \"ghost\""},
        {"absent nobody", true, "no node named \"nobody\""},
        {"count star = 3", true, "3 nodes named \"star\""},
        {"count star >= 4", false, "3 nodes named \"star\""},
        {"count star <= 3", true, "3 nodes named \"star\""},
        {"count ghost = 1", true, "1 node named \"ghost\""},
        {"count nobody = 0", true, "0 nodes named \"nobody\""},
        {"visible picture \"" + picture + "\"", true, "a visible sprite showing \"" + picture + "\""},
        {"visible picture \"" + other + "\"", false, "no visible sprite showing \"" + other + "\""},
        {"enabled ChooseCakeLayer", true, "\"ChooseCakeLayer\" enabled"},
        {"disabled ChooseFlowerLayer", true, "\"ChooseFlowerLayer\" disabled"},
        {"enabled ChooseFlowerLayer", false, "\"ChooseFlowerLayer\" disabled"},
        {"enabled star", false, "\"star\", a node that is not a widget"},
        {"position sticker 120,200", true, "\"sticker\" at 120,200"},
        {"position sticker 120.6,200.6", true, "\"sticker\" at 120,200"},
        {"position sticker 121,201", false, "\"sticker\" at 120,200"},
        {"position sticker 121,201 tolerance 2", true, "\"sticker\" at 120,200"},
        {"scale sticker 1.505", true, "\"sticker\" scaled 1.5,1.5"},
        {"scale sticker 1.6 tolerance 0.05", false, "\"sticker\" scaled 1.5,1.5"},
        {"ended", false, "the application running"},
        {"dialog \"Hello\"", false, "no dialog open"},
    };
    // Each condition and its negation: exactly one of the two fails and says what it found.
    std::string script, expected;
    // Script lines are numbered from 1, so the counter is raised before it is used.
    int line = 0;
    for (const Case& c : cases) {
        for (const std::string& text : {"expect " + c.condition, "expect not " + c.condition}) {
            script += text + "\n";
            const bool fails = (++line % 2 == 1) != c.holds;
            if (fails)
                expected += "test.fest:" + std::to_string(line) + ": " + text + ": found " + c.found + "\n";
        }
    }
    // Each case adds one pass and one failure, so both totals equal the number of cases: 27 cases
    // make 54 lines, 27 passed and 27 failed.
    expected += std::to_string(cases.size()) + " passed, " + std::to_string(cases.size()) + " failed\n";
    const ScriptResult result = run(script, [&] { return sceneWith(CheckLayer::create(picture, other)); });
    // Comparing the complete output also proves that a failed `expect` does not stop the script,
    // since every later line must still be reported.
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.exitCode, 1);
}

TEST_F(ScriptChecks, AbsentStoreKeysReadAsTheDefaultOfTheValuesType)
{
    const ScriptResult result = run("expect store missing = false\n"
                                    "expect store missing = 0\n"
                                    "expect store missing = 0.0\n"
                                    "expect store missing = \"\"\n"
                                    "expect not store missing = true\n"
                                    "expect not store missing = 1\n"
                                    "expect not store missing = \"false\"\n"
                                    "set store level = 3\n"
                                    "set store name = \"Ann Lee\"\n"
                                    "set store sound = true\n"
                                    "set store volume = 0.25\n"
                                    "expect store level = 3\n"
                                    "expect store level = 3.0\n"
                                    "expect store name = \"Ann Lee\"\n"
                                    "expect store sound = true\n"
                                    "expect store volume = 0.25\n"
                                    "expect file UserDefault.json\n"
                                    "expect store level = 4\n"
                                    "expect store missing = true\n",
                                    [] { return stage::Scene::create(); });
    // Of the 19 lines, the four `set` lines are not counted, which leaves 13 passes and 2
    // failures. The report tells a stored value, shown with its stored type, from an absent key,
    // shown with the default it reads as.
    EXPECT_EQ(result.output, "test.fest:18: expect store level = 4: found level = 3 (stored as integer 3)\n"
                             "test.fest:19: expect store missing = true: found missing absent, reading as false\n"
                             "13 passed, 2 failed\n");

    // Flushed into the data folder: a later run on it starts from there.
    const ScriptResult again = run("expect store name = \"Ann Lee\"\nexpect store level = 3\n",
                                   [] { return stage::Scene::create(); });
    EXPECT_EQ(again.output, "2 passed, 0 failed\n");
}

TEST_F(ScriptChecks, WithoutADataFolderEachRunStartsFromAFreshOne)
{
    // An empty data folder option asks for a fresh folder in each run. The host is shared by both
    // runs on purpose: level must read as 0 in the second, so neither the folder nor anything kept
    // in the process may carry the 3 over.
    ScriptOptions fresh = options();
    fresh.dataDir.clear();
    EngineHost host(showing([] { return stage::Scene::create(); }));
    std::ostringstream first, second;
    EXPECT_EQ(runScriptText("set store level = 3\nexpect store level = 3\n", "a.fest", fresh, host, first), 0);
    EXPECT_EQ(runScriptText("expect store level = 0\n", "b.fest", fresh, host, second), 0) << second.str();
    // The fixture's own folder must stay untouched, which shows that the first run stored its
    // value somewhere else.
    EXPECT_TRUE(std::filesystem::is_empty(dataFolder()));
}

TEST_F(ScriptChecks, FilesAndImagesOfTheWritableFolder)
{
    // Width 4 and height 3 differ so that a check with the two swapped is caught.
    writePng(dataFolder() / "letter.png", 4, 3);
    std::filesystem::create_directories(dataFolder() / "FestoriaPhoto");
    writePng(dataFolder() / "FestoriaPhoto" / "a.png", 1, 1);
    writePng(dataFolder() / "FestoriaPhoto" / "b.png", 1, 1);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // script starts. The name ends in .png but the content does not match, which separates "not a
    // readable PNG" from "no file".
    std::ofstream(dataFolder() / "notes.png") << "not a picture";

    // A folder satisfies `file` as well, and `files` on a folder that does not exist counts zero
    // instead of stopping the script, so `>= 0` holds there. The first eight lines pass and the
    // last five fail, one for each wording of the report.
    const ScriptResult result = run("expect file letter.png\n"
                                    "expect file FestoriaPhoto\n"
                                    "expect not file personCake.png\n"
                                    "expect image letter.png 4 3\n"
                                    "expect not image letter.png 3 4\n"
                                    "expect files FestoriaPhoto >= 2\n"
                                    "expect not files FestoriaPhoto >= 3\n"
                                    "expect files nowhere >= 0\n"
                                    "expect image letter.png 3 4\n"
                                    "expect image notes.png 1 1\n"
                                    "expect image personCake.png 1 1\n"
                                    "expect files FestoriaPhoto >= 3\n"
                                    "expect file personCake.png\n",
                                    [] { return stage::Scene::create(); });
    EXPECT_EQ(result.output,
              "test.fest:9: expect image letter.png 3 4: found \"letter.png\" a PNG of 4 x 3\n"
              "test.fest:10: expect image notes.png 1 1: found \"notes.png\" not a readable PNG\n"
              "test.fest:11: expect image personCake.png 1 1: found no file \"personCake.png\" in the writable folder\n"
              "test.fest:12: expect files FestoriaPhoto >= 3: found 2 files in \"FestoriaPhoto\"\n"
              "test.fest:13: expect file personCake.png: found no file \"personCake.png\" in the writable folder\n"
              "8 passed, 5 failed\n");
}

// Plays its music (one second, once) on entering, and an effect for every finger lifted.
class SoundLayer : public stage::Layer {
public:
    // The music name is kept until the layer enters, while the effect name is copied into the
    // handler, which runs long after this function has returned.
    static SoundLayer* create(const std::string& music, const std::string& effect)
    {
        auto* layer = stage::makeAutoreleased<SoundLayer>();
        layer->_music = music;
        auto* listener = stage::EventListenerTouchOneByOne::create();
        // Accepting every touch is what brings the matching end event to this listener; the effect
        // is played from that one.
        listener->onTouchBegan = [](stage::Touch*, stage::Event*) { return true; };
        listener->onTouchEnded = [effect](stage::Touch*, stage::Event*) {
            stage::SimpleAudioEngine::getInstance()->playEffect(effect);
        };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
        return layer;
    }
    // Music starts on entering and not in create(), so its length is counted from when the scene
    // is shown, which the timing tests below depend on.
    void onEnter() override
    {
        stage::Layer::onEnter();
        stage::SimpleAudioEngine::getInstance()->playBackgroundMusic(_music);
    }

private:
    std::string _music;
};

TEST_F(ScriptChecks, SoundLooksAtEffectsSinceThePreviousSoundCheckThatHeld)
{
    const std::string music = (assetFolder() / "theme.wav").string();
    const std::string pop = (assetFolder() / "pop.wav").string();
    writeWav(music, 1);
    writeWav(pop, 0.1);
    const std::string script = "expect music \"" + music + "\"\n"  // 1
                               "expect not sound \"" + pop + "\"\n"
                               "tap 10,10\n"
                               "expect sound \"" + pop + "\"\n"
                               "expect not sound \"" + pop + "\"\n"  // 5: the effect was seen
                               "tap 10,10\n"
                               "tap 10,10\n"
                               "expect sound other.wav\n"  // fails, and leaves the effects unseen
                               "expect sound \"" + pop + "\"\n"
                               "expect not sound \"" + pop + "\"\n"  // 10: one check saw both
                               "wait 0.5\n"
                               "expect music \"" + music + "\"\n"
                               "until not music \"" + music + "\" within 1\n"
                               "expect music \"" + music + "\"\n";  // 14
    const ScriptResult result = run(script, [&] { return sceneWith(SoundLayer::create(music, pop)); });
    EXPECT_EQ(result.output, "test.fest:8: expect sound other.wav: found effects \"" + pop + "\", \"" + pop +
                                 "\" started since the last sound check\n"
                                 "test.fest:14: expect music \"" + music + "\": found no music playing\n"
                                 "8 passed, 2 failed\n");
}

// At 60 frames a second 0.9667 s is 58.002 frames and 0.0333 s is 1.998, so the waits must round
// to 58 and 2. Cutting off the fraction would give 59 frames in all, with the music still playing
// at the second check.
TEST_F(ScriptChecks, MusicEndsOnTheFrameClock)
{
    const std::string music = (assetFolder() / "theme.wav").string();
    writeWav(music, 1);
    // Started in the first frame: still playing after 58 more frames, over after 60.
    const ScriptResult result = run("wait 0.9667\nexpect music \"" + music + "\"\nwait 0.0333\nexpect not music \"" +
                                        music + "\"\n",
                                    [&] { return sceneWith(SoundLayer::create(music, "none.wav")); });
    EXPECT_EQ(result.output, "2 passed, 0 failed\n");
}

// Adds nothing to the engine's layer but its class name, which is what `scene ChooseLayer` looks
// for.
class ChooseLayer : public stage::Layer {
public:
    static ChooseLayer* create() { return stage::makeAutoreleased<ChooseLayer>(); }
};

// "btn_play" fades over half a second into a scene of a ChooseLayer.
class HomeLayer : public stage::Layer {
public:
    static HomeLayer* create()
    {
        auto* layer = stage::makeAutoreleased<HomeLayer>();
        stage::Node* button = namedNode(layer, "btn_play");
        button->setContentSize({50, 50});
        auto* listener = stage::EventListenerTouchOneByOne::create();
        // The box is compared directly with the touch location, which works because the layer
        // holding the button is neither moved nor scaled.
        listener->onTouchBegan = [button](stage::Touch* touch, stage::Event*) {
            return button->getBoundingBox().containsPoint(touch->getLocation());
        };
        // The new scene arrives wrapped in the fade, so for half a second neither layer counts as
        // the current scene.
        listener->onTouchEnded = [](stage::Touch*, stage::Event*) {
            stage::Director::getInstance()->replaceScene(
                stage::TransitionFade::create(0.5f, sceneWith(ChooseLayer::create())));
        };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
        return layer;
    }
};

// The waits add up from the tap: 0.1 s is still inside the 0.5 s fade, and the failed `until` uses
// its full 0.3 s and ends at 0.4 s. The next one may run to 0.6 s and holds when the fade is over.
// By then the old scene is gone, so "btn_play" is absent.
TEST_F(ScriptChecks, SceneHoldsOnlyOnceTheTransitionHasFinished)
{
    const ScriptResult result = run("expect scene HomeLayer\n"
                                    "tap btn_play\n"
                                    "wait 0.1\n"
                                    "expect scene ChooseLayer\n"
                                    "until scene ChooseLayer within 0.3\n"
                                    "until scene ChooseLayer within 0.2\n"
                                    "expect absent btn_play\n",
                                    [] { return sceneWith(HomeLayer::create()); });
    EXPECT_EQ(result.output, "test.fest:4: expect scene ChooseLayer: found a transition running\n"
                             "test.fest:5: until scene ChooseLayer within 0.3: after 0.3 s, found a transition running\n"
                             "3 passed, 2 failed\n");
}

// Replaces only the list of open dialogs with two fixed texts, so no real dialog has to be opened.
class DialogHost : public EngineHost {
public:
    using EngineHost::EngineHost;
    std::vector<std::string> openDialogTexts() const override { return {"Save your picture?", "Really?"}; }
};

// The whole text has to match: "Save" is only the beginning of the first dialog's text and fails.
// Matching the second text shows that the search covers more than the first dialog.
TEST_F(ScriptChecks, DialogLooksAtTheTextsTheHostReports)
{
    DialogHost host(showing([] { return stage::Scene::create(); }));
    const ScriptResult result = run("expect dialog \"Really?\"\nexpect dialog \"Save\"\n", host);
    EXPECT_EQ(result.output, "test.fest:2: expect dialog \"Save\": found dialogs \"Save your picture?\", \"Really?\" open\n"
                             "1 passed, 1 failed\n");
}

}  // namespace
}  // namespace festoria::script::testing
