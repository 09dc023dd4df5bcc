// The real bounce-bastion executable in a real X window (under Xvfb), driven by real mouse and
// key events through xdotool, checked from the window's own pixels and from the game's log. The
// game keeps a layout report (--layout-report) that says where it drew what; the test compares
// those rectangles of a screenshot against the art files, so it never compares the game with a
// picture of itself.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    static Box Of(const json& a) { return {a[0], a[1], a[2], a[3]}; }
    double CenterX() const { return x + w / 2; }
    double CenterY() const { return y + h / 2; }
    bool Overlaps(const Box& o, double margin = 0.5) const {
        return x + margin < o.x + o.w && o.x + margin < x + w && y + margin < o.y + o.h &&
               o.y + margin < y + h;
    }
    // At least `share` of the width inside the window.
    bool MostlyInside(double width, double share) const {
        const double seen = std::min(x + w, width) - std::max(x, 0.0);
        return seen >= w * share;
    }
    bool Inside(double width, double height, double margin = 0.5) const {
        return x >= -margin && y >= -margin && x + w <= width + margin && y + h <= height + margin;
    }
};

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        ::pclose(p);
    }
    return out;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WaitFor(const std::function<bool()>& done, double seconds, double pollSeconds = 0.1) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::duration<double>(pollSeconds));
    }
    return done();
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Rgba(SDL_Surface* s) {
    if (!s)
        return {nullptr, SDL_FreeSurface};
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return {c, SDL_FreeSurface};
}

struct Rgb {
    double r, g, b, a;
};

Rgb PixelAt(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

double Luma(const Rgb& c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// How much the window's pixels in `box` look like the art file drawn there: the correlation
// of their brightness over the art's opaque pixels (1 = the same picture, about 0 = unrelated).
// Brightness correlation does not mind tints, dimming overlays or a number printed on top. A
// turned sprite (`degrees`, counter-clockwise in the world) turns about its pivot (`pivotX`,
// `pivotY`: 0..1 from the lower-left), which stays where the unturned box puts it.
double ArtLikeness(const SDL_Surface& shot, const Box& box, const fs::path& svg, bool flipX,
                   double degrees = 0.0, double pivotX = 0.5, double pivotY = 0.5) {
    const int w = static_cast<int>(std::lround(box.w)), h = static_cast<int>(std::lround(box.h));
    if (w < 4 || h < 4)
        return 0.0;
    SDL_RWops* rw = SDL_RWFromFile(svg.string().c_str(), "rb");
    SurfacePtr art = Rgba(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
    if (rw)
        SDL_RWclose(rw);
    if (!art)
        return 0.0;
    const double px = box.x + pivotX * box.w, py = box.y + (1.0 - pivotY) * box.h;
    // Screen y points down: a counter-clockwise world turn is clockwise in these coordinates.
    const double radians = -degrees * M_PI / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    int n = 0;
    for (int y = 0; y < art->h; ++y)
        for (int x = 0; x < art->w; ++x) {
            const Rgb a = PixelAt(*art, flipX ? art->w - 1 - x : x, y);
            const double dx = box.x + x + 0.5 - px, dy = box.y + y + 0.5 - py;
            const int sx = static_cast<int>(std::floor(px + dx * c - dy * s));
            const int sy = static_cast<int>(std::floor(py + dx * s + dy * c));
            if (a.a < 0.9 || sx < 0 || sy < 0 || sx >= shot.w || sy >= shot.h)
                continue;
            const double la = Luma(a), lb = Luma(PixelAt(shot, sx, sy));
            sa += la, sb += lb, saa += la * la, sbb += lb * lb, sab += la * lb;
            ++n;
        }
    if (n < 16)
        return 0.0;
    const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    if (va <= 1e-9 || vb <= 1e-9)
        return 0.0;
    return (sab - sa * sb / n) / std::sqrt(va * vb);
}

// One run of the game in its own window and fresh data folder.
class Game {
public:
    Game(int width, int height, const fs::path& folder) : _folder(folder) {
        fs::remove_all(_folder);
        fs::create_directories(_folder);
        std::vector<std::string> args = {BB_GAME_EXECUTABLE,
                                         "--data-dir",
                                         (_folder / "data").string(),
                                         "--offline",
                                         "--window-size",
                                         std::to_string(width),
                                         std::to_string(height),
                                         "--layout-report",
                                         Report().string()};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = (_folder / "stdout.txt").string();
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (_pid > 0) {
            const std::string ids = Shell("timeout 30 xdotool search --sync --onlyvisible --pid " +
                                          std::to_string(_pid) + " 2>/dev/null");
            _window = ids.substr(0, ids.find('\n'));
        }
    }
    ~Game() {
        if (Running()) {
            ::kill(_pid, SIGTERM);
            if (!WaitFor([this] { return !Running(); }, 20))
                ::kill(_pid, SIGKILL);
        }
        if (_pid > 0)
            ::waitpid(_pid, nullptr, 0);
    }
    bool Started() const { return _pid > 0 && !_window.empty(); }
    bool Running() {
        if (_pid <= 0 || _exited)
            return false;
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _exited = true;
            _exitStatus = status;
        }
        return !_exited;
    }
    fs::path Report() const { return _folder / "layout.json"; }
    fs::path LogFile() const { return _folder / "data" / "bounce-bastion.log"; }
    std::string Log() const { return ReadFile(LogFile()); }
    bool LogHas(const std::string& text) const { return Log().find(text) != std::string::npos; }

    json Layout() const {
        try {
            return json::parse(ReadFile(Report()));
        } catch (const std::exception&) {
            return json::object();
        }
    }
    std::string State() const { return Layout().value("state", std::string()); }
    bool WaitForState(const std::string& state, double seconds) const {
        return WaitFor([&] { return State() == state; }, seconds);
    }

    SurfacePtr Screenshot(const std::string& name) const {
        const fs::path file = _folder / (name + ".png");
        Shell("import -window " + _window + " png:" + file.string() + " 2>/dev/null");
        return Rgba(IMG_Load(file.string().c_str()));
    }

    void Click(double x, double y) const {
        Xdo("mousemove --window " + _window + " " + Xy(x, y) + " click 1");
    }
    // A press, a short drag and the release, as a finger aims.
    void Aim(double x, double y) const {
        Xdo("mousemove --window " + _window + " " + Xy(x, y + 12) + " mousedown 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Xdo("mousemove --window " + _window + " " + Xy(x, y));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Xdo("mouseup 1");
    }
    // Keys go to the focused window (a window manager would focus it; Xvfb has none), through
    // the X test extension like a real keyboard.
    void Key(const std::string& key) const {
        Xdo("windowfocus --sync " + _window);
        Xdo("key " + key);
    }

    std::string Output() const { return ReadFile(_folder / "stdout.txt"); }

private:
    static std::string Xy(double x, double y) {
        return std::to_string(static_cast<int>(std::lround(x))) + " " +
               std::to_string(static_cast<int>(std::lround(y)));
    }
    static void Xdo(const std::string& args) { Shell("xdotool " + args + " 2>/dev/null"); }

    fs::path _folder;
    pid_t _pid = -1;
    std::string _window;
    bool _exited = false;
    int _exitStatus = 0;
};

std::vector<json> SpritesWhere(
    const json& layout,
    const std::function<bool(const std::string& object, const std::string& art)>& keep) {
    std::vector<json> out;
    for (const json& s : layout.value("sprites", json::array()))
        if (keep(s.value("object", std::string()), s.value("art", std::string())))
            out.push_back(s);
    return out;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<json> Pieces(const json& layout) {
    return SpritesWhere(layout, [](const std::string& object, const std::string& art) {
        return EndsWith(object, "/Body") && art.rfind("piece_", 0) == 0;
    });
}
// The pieces' rectangles, to tell a board standing still from one still moving.
std::string PieceBoxes(const json& layout) {
    std::string out;
    for (const json& p : Pieces(layout))
        out += p["rect"].dump();
    return out;
}

std::vector<json> Bullets(const json& layout) {
    return SpritesWhere(layout, [](const std::string& object, const std::string& art) {
        return EndsWith(object, "/Body") && art.rfind("bullet_", 0) == 0;
    });
}

double LikenessOf(const SDL_Surface& shot, const json& sprite) {
    const json pivot = sprite.value("pivot", json::array({0.5, 0.5}));
    return ArtLikeness(
        shot, Box::Of(sprite["rect"]),
        fs::path(BB_ASSETS_DIR) / "art" / (sprite["art"].get<std::string>() + ".svg"),
        sprite.value("flipX", false), sprite.value("angle", 0.0), pivot[0], pivot[1]);
}

// Checks that every sprite in `sprites` is drawn as its art; returns how many were checked.
int ExpectDrawnAsArt(const SDL_Surface& shot, const std::vector<json>& sprites, double minimum,
                     const std::string& what) {
    for (const json& s : sprites)
        EXPECT_GT(LikenessOf(shot, s), minimum)
            << what << " " << s.dump() << " is not drawn as its art";
    return static_cast<int>(sprites.size());
}

// How many of `sprites` are drawn as their art somewhere within `reach` pixels of where the
// report puts them (flying bullets move on between the report and the screenshot; some may be
// behind the shooter).
int CountDrawnNear(const SDL_Surface& shot, const std::vector<json>& sprites, double minimum,
                   int reach) {
    int drawn = 0;
    for (json s : sprites) {
        const Box at = Box::Of(s["rect"]);
        double best = -1.0;
        for (int dy = -reach; dy <= reach && best <= minimum; dy += 2)
            for (int dx = -reach; dx <= reach && best <= minimum; dx += 2) {
                s["rect"] = json::array({at.x + dx, at.y + dy, at.w, at.h});
                best = std::max(best, LikenessOf(shot, s));
            }
        drawn += best > minimum;
    }
    return drawn;
}

// The board, both side walls and the HUD of the match in a window of that size.
void ExpectWholeBoardAndClearHud(const json& layout, const std::string& size) {
    const double width = layout["window"][0], height = layout["window"][1];
    const json& cells = layout["cells"];
    ASSERT_EQ(cells.size(), 54u) << size;
    double left = 1e9, right = -1e9;
    for (const json& c : cells) {
        const Box cell = Box::Of(c);
        EXPECT_TRUE(cell.Inside(width, height)) << size << ": cell " << c.dump() << " is cut";
        left = std::min(left, cell.x);
        right = std::max(right, cell.x + cell.w);
        for (const json& h : layout["hud"]) {
            const std::string object = h["object"];
            if (object.find("/TopBar") == std::string::npos &&
                object.find("/BottomBar") == std::string::npos)
                continue;
            EXPECT_FALSE(Box::Of(h["rect"]).Overlaps(cell))
                << size << ": " << object << " " << h["rect"].dump() << " covers cell " << c.dump();
        }
    }
    const auto walls = SpritesWhere(layout, [](const std::string& object, const std::string&) {
        return EndsWith(object, "/WallTile");
    });
    ASSERT_FALSE(walls.empty()) << size;
    bool leftWall = false, rightWall = false;
    for (const json& w : walls) {
        const Box wall = Box::Of(w["rect"]);
        // The wall art reaches a few design pixels past the design's edge, into the margin.
        EXPECT_TRUE(wall.MostlyInside(width, 0.75) && wall.y >= 0 && wall.y + wall.h <= height)
            << size << ": side wall " << w.dump() << " is cut";
        leftWall = leftWall || wall.CenterX() < left;
        rightWall = rightWall || wall.CenterX() > right;
    }
    EXPECT_TRUE(leftWall && rightWall) << size << ": both side walls must show";
}

std::optional<Box> ButtonBox(const json& layout, const std::string& tail) {
    for (const json& b : layout.value("buttons", json::array()))
        if (EndsWith(b["object"].get<std::string>(), tail))
            return Box::Of(b["rect"]);
    return std::nullopt;
}

// Nothing but the match's own view is drawn: the stage card's outro has ended.
bool OnlyTheMatchShows(const json& layout) {
    for (const json& g : layout.value("graphics", json::array()))
        if (g["object"].get<std::string>().rfind("PlayView/", 0) != 0)
            return false;
    return true;
}

// Where each of the hub's pictures and texts is (but the bobbing "new upgrade" arrow).
std::string HubGraphics(const json& layout) {
    std::string out;
    for (const json& g : layout.value("graphics", json::array()))
        if (const std::string object = g["object"];
            object.rfind("UpgradeView/", 0) == 0 &&
            object.find("/UpgradeNotification") == std::string::npos) {
            // The play button pulses about its centre while the hub waits: its centre holds.
            if (object.rfind("UpgradeView/PlayButton", 0) == 0) {
                const json& r = g["rect"];
                out +=
                    object + " centre " +
                    std::to_string(std::lround(r[0].get<double>() + r[2].get<double>() / 2)) + "," +
                    std::to_string(std::lround(r[1].get<double>() + r[3].get<double>() / 2)) + "\n";
                continue;
            }
            out += g["object"].get<std::string>() + g["rect"].dump() + "\n";
        }
    return out;
}

bool HasGraphicUnder(const json& layout, const std::string& root) {
    for (const json& g : layout.value("graphics", json::array()))
        if (g["object"].get<std::string>().find(root) != std::string::npos)
            return true;
    return false;
}

// Opens a popup over the hub (a click on the button ending in `opener`, or the key), taps a
// grid over the whole window that misses the popup's own buttons, closes it with Escape, and
// checks the popup stayed up throughout and the hub did not change under it.
void ExpectPopupSwallowsTaps(Game& game, const std::string& opener, const std::string& state,
                             const std::string& popup) {
    ASSERT_TRUE(game.WaitForState("UPGRADE", 20));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the hub has settled
    const std::string before = HubGraphics(game.Layout());
    if (opener == "Escape") {
        game.Key("Escape");
    } else {
        const auto button = ButtonBox(game.Layout(), opener);
        ASSERT_TRUE(button) << opener;
        game.Click(button->CenterX(), button->CenterY());
    }
    ASSERT_TRUE(
        WaitFor([&] { return game.State() == state && HasGraphicUnder(game.Layout(), popup); }, 10))
        << popup << " did not open";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // its intro has played
    const json open = game.Layout();
    std::vector<Box> own;
    for (const json& b : open.value("buttons", json::array()))
        if (b["object"].get<std::string>().find(popup) != std::string::npos)
            own.push_back(Box::Of(b["rect"]));
    const double width = open["window"][0], height = open["window"][1];
    int taps = 0;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 6; ++column) {
            const Box point{(column + 0.5) * width / 6, (row + 0.5) * height / 12, 1, 1};
            bool onButton = false;
            for (const Box& b : own)
                onButton =
                    onButton || Box{b.x - 12, b.y - 12, b.w + 24, b.h + 24}.Overlaps(point, 0);
            if (onButton)
                continue;
            game.Click(point.x, point.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            ++taps;
        }
    EXPECT_GT(taps, 40);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(game.State(), state) << "a tap went through " << popup;
    EXPECT_TRUE(HasGraphicUnder(game.Layout(), popup)) << "a tap closed " << popup;
    game.Key("Escape");
    ASSERT_TRUE(WaitFor(
        [&] { return game.State() == "UPGRADE" && !HasGraphicUnder(game.Layout(), popup); }, 10))
        << "Escape did not close " << popup;
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(HubGraphics(game.Layout()), before) << "the hub changed under " << popup;
}

class WindowedGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetMainReady();
        IMG_Init(IMG_INIT_PNG);
    }
    fs::path Folder(const std::string& name) const {
        return fs::temp_directory_path() / ("bb-windowed-" + std::to_string(::getpid())) / name;
    }
};

// A new player's first minutes: the splash, the stage card, stage 1 played with the mouse to
// the victory, and the hub.
// Presses the next button of a tutorial popup when one shows; false when none does.
template <class G>
bool ClickTutorialNext(G& game, const json& layout) {
    for (const json& b : layout.value("buttons", json::array())) {
        const std::string object = b["object"];
        if (object.find("TutorialView") != std::string::npos && EndsWith(object, "/Next")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));  // its intro has played
            const Box box = Box::Of(b["rect"]);
            game.Click(box.CenterX(), box.CenterY());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        }
    }
    return false;
}

TEST_F(WindowedGame, NewPlayerWinsStageOneWithTheMouseAndReachesTheHub) {
    Game game(540, 1110, Folder("stage-one"));
    ASSERT_TRUE(game.Started()) << game.Output();
    ASSERT_TRUE(game.WaitForState("PLAYING", 60)) << game.Output();

    bool pausedMidVolley = false;
    int volleys = 0;
    const auto deadline = Clock::now() + std::chrono::minutes(5);
    while (Clock::now() < deadline && game.Running() && game.State() == "PLAYING") {
        // A new player's lessons: read each, press its next button.
        json layout = game.Layout();
        if (ClickTutorialNext(game, layout))
            continue;
        // Aim at the lowest piece once the board stands still and no bullet flies.
        if (!Bullets(layout).empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const json later = game.Layout();
        const auto pieces = Pieces(later);
        if (pieces.empty() || PieceBoxes(later) != PieceBoxes(layout) || !Bullets(later).empty() ||
            !OnlyTheMatchShows(later))
            continue;
        layout = later;
        const json* lowest = &pieces.front();
        for (const json& p : pieces)
            if (Box::Of(p["rect"]).CenterY() > Box::Of((*lowest)["rect"]).CenterY())
                lowest = &p;
        if (volleys == 0) {
            auto shot = game.Screenshot("aiming");
            ASSERT_TRUE(shot);
            ExpectWholeBoardAndClearHud(layout, "540x1110");
            EXPECT_GT(ExpectDrawnAsArt(*shot, pieces, 0.5, "piece"), 0);
            EXPECT_EQ(ExpectDrawnAsArt(*shot,
                                       SpritesWhere(layout,
                                                    [](const std::string& o, const std::string&) {
                                                        return EndsWith(o, "/Figure");
                                                    }),
                                       0.5, "shooter"),
                      1);
        }
        const Box target = Box::Of((*lowest)["rect"]);
        game.Aim(target.CenterX(), target.CenterY());
        ++volleys;
        // While the first volley flies: the bullets are drawn, and Escape pauses.
        if (!pausedMidVolley && WaitFor([&] { return !Bullets(game.Layout()).empty(); }, 5, 0.05)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // The bullets move while the picture is taken (slowly on a busy machine): look for
            // them where the layout had them just before and just after.
            const auto before = Bullets(game.Layout());
            auto shot = game.Screenshot("volley");
            const auto after = Bullets(game.Layout());
            ASSERT_TRUE(shot);
            EXPECT_GT(std::max(CountDrawnNear(*shot, before, 0.6, 60),
                               CountDrawnNear(*shot, after, 0.6, 60)),
                      0)
                << "none of the " << after.size() << " bullets in flight is drawn";
            game.Key("Escape");
            pausedMidVolley = game.WaitForState("PAUSED", 5);
            if (pausedMidVolley) {
                game.Screenshot("paused");
                game.Key("Escape");
                EXPECT_TRUE(game.WaitForState("PLAYING", 5))
                    << "Escape on the pause overlay resumes";
            }
        }
        WaitFor([&] { return Bullets(game.Layout()).empty() || game.State() != "PLAYING"; }, 40);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    EXPECT_TRUE(pausedMidVolley) << "Escape did not pause the match";
    ASSERT_TRUE(game.WaitForState("VICTORY", 20)) << "after " << volleys << " volleys";
    game.Screenshot("victory");

    // Collect the payout with whichever collect button the victory screen offers.
    ASSERT_TRUE(WaitFor(
        [&] {
            if (game.State() == "UPGRADE")
                return true;
            const json buttons = game.Layout().value("buttons", json::array());
            // The first won stage asks about reminders first: this player says no.
            for (const json& b : buttons) {
                const std::string object = b["object"];
                if (object.find("ReminderPermissionView") != std::string::npos &&
                    object.find("NoButton") != std::string::npos) {
                    const Box box = Box::Of(b["rect"]);
                    game.Click(box.CenterX(), box.CenterY());
                    return false;
                }
            }
            for (const json& b : buttons) {
                const std::string object = b["object"];
                if (object.find("VictoryView") != std::string::npos &&
                    object.find("Interstitial") != std::string::npos) {
                    const Box box = Box::Of(b["rect"]);
                    game.Click(box.CenterX(), box.CenterY());
                    break;
                }
            }
            return false;
        },
        60, 1.0))
        << "the victory screen did not lead to the hub";
    // A new player's first hub visit of the day brings the daily reward; OK takes it.
    const auto dailyOk = [&]() -> std::optional<Box> {
        for (const json& b : game.Layout().value("buttons", json::array())) {
            const std::string name = b["object"].get<std::string>();
            if (name.find("DailyRewards") != std::string::npos && EndsWith(name, "/OkButton"))
                return Box::Of(b["rect"]);
        }
        return std::nullopt;
    };
    if (WaitFor([&] { return dailyOk().has_value(); }, 5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));  // its intro has played
        const auto ok = dailyOk();
        ASSERT_TRUE(ok);
        game.Click(ok->CenterX(), ok->CenterY());
        EXPECT_TRUE(WaitFor([&] { return !dailyOk(); }, 5)) << "OK did not close the daily reward";
    }
    game.Screenshot("hub");

    // Popups over the hub swallow every tap: the settings, then the quit question that Escape
    // opens. Nothing of the hub underneath moves.
    ExpectPopupSwallowsTaps(game, "/SettingsButton", "SETTINGS", "SettingsView");
    ExpectPopupSwallowsTaps(game, "Escape", "UPGRADE", "QuitConfirmView");

    // The next stage from the hub's play button: the board stays in front of the backdrop the
    // hub put up (its side walls and ceiling are drawn as their art).
    ASSERT_TRUE(WaitFor(
        [&] {
            if (game.State() == "PLAYING")
                return true;
            for (const json& b : game.Layout().value("buttons", json::array()))
                if (EndsWith(b["object"].get<std::string>(), "/PlayButton")) {
                    const Box box = Box::Of(b["rect"]);
                    game.Click(box.CenterX(), box.CenterY());
                    break;
                }
            return false;
        },
        60, 1.5))
        << "the hub's play button did not start stage 2";
    json second;
    ASSERT_TRUE(WaitFor(
        [&] {
            const json before = game.Layout();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            second = game.Layout();
            return !Pieces(second).empty() && PieceBoxes(second) == PieceBoxes(before) &&
                   OnlyTheMatchShows(second);
        },
        30));
    auto stageTwo = game.Screenshot("stage-two");
    ASSERT_TRUE(stageTwo);
    EXPECT_GT(ExpectDrawnAsArt(*stageTwo,
                               SpritesWhere(second,
                                            [](const std::string& o, const std::string&) {
                                                return EndsWith(o, "/WallTile") ||
                                                       EndsWith(o, "/Ceiling");
                                            }),
                               0.5, "stage 2 wall"),
              0);

    const std::string log = game.Log();
    for (const char* sound :
         {"sfx_shoot_", "sfx_bounce", "sfx_enemy_hit", "sfx_enemy_death", "sfx_gold"})
        EXPECT_NE(log.find(std::string("first play of ") + sound), std::string::npos)
            << "never heard " << sound;
}

// The match's layout at other window shapes: the display letterboxes the portrait design.
TEST_F(WindowedGame, WholeBoardAndClearHudAtEveryWindowShape) {
    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{450, 975}, Shape{900, 900}, Shape{1280, 720}}) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        Game game(shape.width, shape.height, Folder("shape-" + size));
        ASSERT_TRUE(game.Started()) << size;
        ASSERT_TRUE(game.WaitForState("PLAYING", 60)) << size << game.Output();
        json layout;
        ASSERT_TRUE(WaitFor(
            [&] {
                const json before = game.Layout();
                if (ClickTutorialNext(game, before))
                    return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                layout = game.Layout();
                return !Pieces(layout).empty() && PieceBoxes(layout) == PieceBoxes(before) &&
                       OnlyTheMatchShows(layout);
            },
            20))
            << size;
        EXPECT_EQ(layout["window"][0].get<int>(), shape.width) << size;
        ExpectWholeBoardAndClearHud(layout, size);
        auto shot = game.Screenshot("aiming");
        ASSERT_TRUE(shot) << size;
        EXPECT_GT(ExpectDrawnAsArt(*shot, Pieces(layout), 0.5, size + " piece"), 0);
    }
}

}  // namespace
