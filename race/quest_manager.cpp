#include "race/quest_manager.h"

#include "frame/run_state.h"
#include "race/quests.h"
#include "race/roster.h"

// ---------------------------------------------------------------- the parts' way in

pf::Engine& RacePart::engine() const { return qm_.engine(); }
pf::GameObject& RacePart::object() const { return qm_.object(); }
bool RacePart::horse_mode() const { return RunState::of(qm_.engine()).choice != 0; }
void RacePart::start_sequence(pf::Sequence seq) const { qm_.start_sequence(std::move(seq)); }
void RacePart::post(std::function<void()> action) const { qm_.engine().actions().post(std::move(action), &qm_); }

// ---------------------------------------------------------------- the manager

void QuestManager::start() { rules.start_level(); }

void QuestManager::update() {
  display.show_counters();
  rules.tick();
}

// The roster and the quests sit on the manager's own object. Either may be missing, which gives
// null, so callers test the result.
dogsactive* QuestManager::roster() const { return object().get<dogsactive>(); }

Quests* QuestManager::quests() const { return object().get<Quests>(); }

const keys::IntKey& QuestManager::level_key() const {
  return RunState::of(engine()).choice != 0 ? keys::Quest1 : keys::Quest;
}

// The names of the manager's fields and operations, whichever part holds them.
PF_REGISTER(QuestManager) {
  c.field("Ghostplayer", &QuestManager::lineup, &RaceLineup::Ghostplayer)
      .field("sound", &QuestManager::rules, &RaceRules::sound)
      .field("raceimg", &QuestManager::rules, &RaceRules::raceimg)
      .field("playermap", &QuestManager::display, &RaceDisplay::playermap)
      .field("enemymap", &QuestManager::display, &RaceDisplay::enemymap)
      .field("pauseWindow", &QuestManager::display, &RaceDisplay::pauseWindow)
      .field("infoBox", &QuestManager::display, &RaceDisplay::infoBox)
      .field("infoBoxOk", &QuestManager::display, &RaceDisplay::infoBoxOk)
      .field("successBox", &QuestManager::display, &RaceDisplay::successBox)
      .field("gameOver", &QuestManager::display, &RaceDisplay::gameOver)
      .field("rateBox", &QuestManager::offers, &RaceOffers::rateBox)
      .field("questInfoPanel", &QuestManager::display, &RaceDisplay::questInfoPanel)
      .field("SkipWindow", &QuestManager::display, &RaceDisplay::SkipWindow)
      .field("gameOverPanel", &QuestManager::display, &RaceDisplay::gameOverPanel)
      .field("gameCompletedBox", &QuestManager::display, &RaceDisplay::gameCompletedBox)
      .field("playerList", &QuestManager::lineup, &RaceLineup::playerList)
      .field("player", &QuestManager::lineup, &RaceLineup::player)
      .field("ZoneEnemies", &QuestManager::lineup, &RaceLineup::ZoneEnemies)
      .field("zonePositions", &QuestManager::lineup, &RaceLineup::zonePositions)
      .field("players", &QuestManager::lineup, &RaceLineup::players)
      .field("Bikes", &QuestManager::lineup, &RaceLineup::Bikes)
      .field("arrow", &QuestManager::lineup, &RaceLineup::arrow)
      .field("CFPP", &QuestManager::display, &RaceDisplay::CFPP)
      .field("CutSceneCam", &QuestManager::cameras, &RaceCameras::CutSceneCam)
      .field("zone1enemies", &QuestManager::lineup, &RaceLineup::zone1enemies)
      .field("target", &QuestManager::display, &RaceDisplay::target)
      .field("Amount", &QuestManager::display, &RaceDisplay::Amount)
      .field("animals", &QuestManager::display, &RaceDisplay::animals)
      .field("questProgress", &QuestManager::rules, &RaceRules::questProgress)
      .field("successSound", &QuestManager::rules, &RaceRules::successSound)
      .field("failureSound", &QuestManager::rules, &RaceRules::failureSound)
      .field("Joystick", &QuestManager::display, &RaceDisplay::Joystick)
      .field("Healthbar", &QuestManager::display, &RaceDisplay::Healthbar)
      .field("Pause", &QuestManager::display, &RaceDisplay::Pause)
      .field("info", &QuestManager::display, &RaceDisplay::info)
      .field("TimerPanel", &QuestManager::display, &RaceDisplay::TimerPanel)
      .field("CountObjectsPanel", &QuestManager::display, &RaceDisplay::CountObjectsPanel)
      .field("ScoreText", &QuestManager::display, &RaceDisplay::ScoreText)
      .field("TimerText", &QuestManager::display, &RaceDisplay::TimerText)
      .field("MainCam", &QuestManager::cameras, &RaceCameras::MainCam)
      .field("CutsceneModel", &QuestManager::rules, &RaceRules::CutsceneModel)
      .field("StartText", &QuestManager::rules, &RaceRules::StartText)
      .field("BikePadCanvas", &QuestManager::display, &RaceDisplay::BikePadCanvas)
      .field("HorseControllsUI", &QuestManager::display, &RaceDisplay::HorseControllsUI)
      .field("EasyControlButton", &QuestManager::display, &RaceDisplay::EasyControlButton)
      .field("SwipeControlButton", &QuestManager::display, &RaceDisplay::SwipeControlButton)
      .field("SettingButton", &QuestManager::display, &RaceDisplay::SettingButton)
      .field("LeftRightButton", &QuestManager::display, &RaceDisplay::LeftRightButton)
      .field("AudioManager", &QuestManager::rules, &RaceRules::AudioManager)
      .field("celebrationparticle", &QuestManager::cameras, &RaceCameras::celebrationparticle)
      .field("sound_touch", &QuestManager::display, &RaceDisplay::sound_touch)
      .field("Coins", &QuestManager::display, &RaceDisplay::Coins)
      .field("CoinNumText", &QuestManager::display, &RaceDisplay::CoinNumText)
      .field("CoinBox", &QuestManager::display, &RaceDisplay::CoinBox)
      .field("ColsecallText", &QuestManager::display, &RaceDisplay::ColsecallText)
      .field("ClosecallBox", &QuestManager::display, &RaceDisplay::ClosecallBox)
      .field("HImage", &QuestManager::display, &RaceDisplay::HImage)
      .field("BImage", &QuestManager::display, &RaceDisplay::BImage)
      .field("SlidV", &QuestManager::rules, &RaceRules::SlidV)
      .field("bikevol", &QuestManager::lineup, &RaceLineup::bikevol)
      .field("coin2xbtn", &QuestManager::offers, &RaceOffers::coin2xbtn)
      .field("yougotcoin2x", &QuestManager::offers, &RaceOffers::yougotcoin2x)
      .field("yougotonlevelsuccess", &QuestManager::offers, &RaceOffers::yougotonlevelsuccess)
      .field("NotifyPanel", &QuestManager::display, &RaceDisplay::NotifyPanel)
      .field("NotifyText", &QuestManager::display, &RaceDisplay::NotifyText)
      .field("panel", &QuestManager::display, &RaceDisplay::panel)
      .field("questId", &QuestManager::rules, &RaceRules::questId)
      .field("levelno", &QuestManager::rules, &RaceRules::levelno)
      .field("Timeleft", &QuestManager::rules, &RaceRules::Timeleft)
      .field("KeepTimming", &QuestManager::rules, &RaceRules::KeepTimming)
      .field("Gameover", &QuestManager::rules, &RaceRules::Gameover)
      .field("allowGameOver", &QuestManager::rules, &RaceRules::allowGameOver)
      .field("tutorial", &QuestManager::rules, &RaceRules::tutorial)
      .field("TotalScore", &QuestManager::display, &RaceDisplay::TotalScore)
      .field("showWindow", &QuestManager::display, &RaceDisplay::showWindow)
      .field("pause", &QuestManager::display, &RaceDisplay::pause)
      .field("ButtonControl", &QuestManager::display, &RaceDisplay::ButtonControl)
      .field("Positions", &QuestManager::rules, &RaceRules::Positions)
      .field("pivotPoint", &QuestManager::display, &RaceDisplay::pivotPoint)
      .shared_field("TTT", &RunState::TTT)
      .shared_field("name", &RunState::name)
      .shared_field("M", &RunState::M);
  c.op("setQuestID", &QuestManager::rules, &RaceRules::setQuestID)
      .op("showInfoBox", &QuestManager::display, &RaceDisplay::showLevelInfoBox)
      .op("StartOk", &QuestManager::rules, &RaceRules::StartOk)
      .op("Starting", &QuestManager::rules, &RaceRules::Starting)
      .op("ControlsOn", &QuestManager::display, &RaceDisplay::ControlsOn)
      .op("ControlsOff", &QuestManager::display, &RaceDisplay::ControlsOff)
      .op("DispatcherControlsOn", &QuestManager::display, &RaceDisplay::DispatcherControlsOn)
      .op("DispatcherControlsOff", &QuestManager::display, &RaceDisplay::DispatcherControlsOff)
      .op("hideGUI", &QuestManager::display, &RaceDisplay::hideGUI)
      .op("showGUI", &QuestManager::display, &RaceDisplay::showGUI)
      .op("DipatcherHideGUI", &QuestManager::display, &RaceDisplay::DipatcherHideGUI)
      .op("DispatcherShowGUI", &QuestManager::display, &RaceDisplay::DispatcherShowGUI)
      .op("ShowScore", &QuestManager::display, &RaceDisplay::ShowScore)
      .op("UpdateScore", &QuestManager::display, &RaceDisplay::UpdateScore)
      .op("Play_ButtonClickSound", &QuestManager::display, &RaceDisplay::Play_ButtonClickSound)
      .op("getQuest", &QuestManager::rules, &RaceRules::getQuest)
      .op("disableEnemies", &QuestManager::lineup, &RaceLineup::disableEnemies)
      .op("disableArrow", &QuestManager::lineup, &RaceLineup::disableArrow)
      .op("activatingEnemies", &QuestManager::lineup, &RaceLineup::activatingEnemies)
      .op("settingPositions", &QuestManager::lineup, &RaceLineup::settingPositions)
      .op("CutSceneModelsOff", &QuestManager::rules, &RaceRules::CutSceneModelsOff)
      .op("AllowEnemy", &QuestManager::lineup, &RaceLineup::AllowEnemy)
      .op("showTargets", &QuestManager::display, &RaceDisplay::showTargets)
      .op("questSuccessfull", &QuestManager::rules, &RaceRules::questSuccessfull)
      .op("GameOver", &QuestManager::rules, &RaceRules::GameOver)
      .op("showGameOver", &QuestManager::display, &RaceDisplay::showGameOver)
      .op("showSuccessBox", &QuestManager::display, &RaceDisplay::showSuccessBox)
      .op("startNext", &QuestManager::rules, &RaceRules::startNext)
      .op("SkipLevel", &QuestManager::rules, &RaceRules::SkipLevel)
      .op("questProgression", &QuestManager::rules, &RaceRules::questProgression)
      .op("Check", &QuestManager::rules, &RaceRules::Check)
      .op("Opendoors", &QuestManager::lineup, &RaceLineup::Opendoors)
      .op("switchcam", &QuestManager::cameras, &RaceCameras::switchcam)
      .op("switchcamhorse", &QuestManager::cameras, &RaceCameras::switchcamhorse)
      .op("miancamon", &QuestManager::cameras, &RaceCameras::miancamon)
      .op("cameraonoff", &QuestManager::cameras, &RaceCameras::cameraonoff)
      .op("PauseMenu", &QuestManager::display, &RaceDisplay::PauseMenu)
      .op("Resume", &QuestManager::display, &RaceDisplay::Resume)
      .op("DispatcherPauseMenu", &QuestManager::display, &RaceDisplay::DispatcherPauseMenu)
      .op("DispatcherResume", &QuestManager::display, &RaceDisplay::DispatcherResume)
      .op("OpenInfoPanel", &QuestManager::display, &RaceDisplay::OpenInfoPanel)
      .op("CloseInfoPanel", &QuestManager::display, &RaceDisplay::CloseInfoPanel)
      .op("Setting", &QuestManager::display, &RaceDisplay::Setting)
      .op("EasyControl", &QuestManager::display, &RaceDisplay::EasyControl)
      .op("SwipeControl", &QuestManager::display, &RaceDisplay::SwipeControl)
      .op("coin2x", &QuestManager::offers, &RaceOffers::coin2x)
      .op("coin2xclicked", &QuestManager::offers, &RaceOffers::coin2xclicked)
      .op("hideSuccessStartNext", &QuestManager::rules, &RaceRules::hideSuccessStartNext)
      .op("HomeSuccess", &QuestManager::rules, &RaceRules::HomeSuccess)
      .op("Restart", &QuestManager::rules, &RaceRules::Restart)
      .op("Home", &QuestManager::rules, &RaceRules::Home)
      .op("SkipNo", &QuestManager::display, &RaceDisplay::SkipNo)
      .op("Revive", &QuestManager::display, &RaceDisplay::Revive)
      .op("RateUs", &QuestManager::offers, &RaceOffers::RateUs)
      .op("RateUsOnFailed", &QuestManager::offers, &RaceOffers::RateUsOnFailed)
      .op("ResumeRateus", &QuestManager::offers, &RaceOffers::ResumeRateus)
      .op("NotifyPanelOff", &QuestManager::display, &RaceDisplay::NotifyPanelOff);
}
