#include "race/race_rules.h"

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "frontend/clprogress.h"
#include "platform/media/audio.h"
#include "platform/store/settings_store.h"
#include "race/cutscenes.h"
#include "race/finish.h"
#include "race/level_table.h"
#include "race/quest_manager.h"
#include "race/quests.h"
#include "race/roster.h"
#include "race/scenery_sets.h"
#include "race/tutorials.h"
#include "services/analytics.h"

namespace {

void reset_race_counters(pf::Engine& e) {
  RunState::of(e).Coins = 0;
  RunState::of(e).Closecall = 0;
}

}  // namespace

// ---------------------------------------------------------------- level start

void RaceRules::start_level() {
  auto& prefs = engine().prefs();
  RunState& run = RunState::of(engine());
  SlidV = engine().find_of_type<SliderValue>();
  qm_.lineup.choose_rider();

  AudioManager = engine().find_with_tag("AudioManager");
  if (AudioManager)
    if (auto* music = AudioManager->get<pf::AudioSource>()) music->set_volume(0.08f);

  CutSceneModelsOff();
  // The clock shows the limit of the level about to be set up from the first frame, also
  // while a tutorial runs before it; an index without a level keeps two minutes.
  const levels::LevelRow* coming = levels::row(qm_.level_key().get(prefs));
  Timeleft = coming ? coming->time_limit : 120;
  KeepTimming = false;
  Gameover = true;
  qm_.lineup.groups_off();

  qm_.display.TotalScore = keys::TotalScore.get(prefs);
  qm_.display.ShowScore();

  set_on(qm_.cameras.CutSceneCam, false);
  questProgress = engine().find_of_type<QuestProgress>();
  set_on(qm_.lineup.zone1enemies, false);
  set_on(qm_.display.gameOver, false);

  const keys::IntKey& tutorial_key = run.choice == 0 ? keys::Tutorial : keys::Tutorial2;
  if (run.choice == 0 || run.choice == 1) {
    if (tutorial_key.get(prefs) != 0) {
      tutorial = false;
      run.TTT = true;
    } else {
      run.TTT = false;
      tutorial = true;
    }
  }

  if (tutorial) {
    qm_.display.ControlsOff();
    qm_.display.ControlsOn();
    if (run.choice == 0) {
      if (auto* t = object().get<Tutorials>()) t->tutorialOk();
    } else if (auto* t = object().get<TutorialHorse>()) {
      t->tutorialOk();
    }
  } else {
    getQuest(qm_.level_key().get(prefs));
  }

  analytics::send_level_event(engine(), analytics::kStartBike, analytics::kStartHorse);
}

// ---------------------------------------------------------------- the clock

void RaceRules::tick() {
  if (KeepTimming) Timeleft -= engine().delta_time();
  qm_.display.UpdateLevelTimer(Timeleft);
  if (Timeleft <= 0 && Gameover) {
    Gameover = false;
    KeepTimming = false;
    Timeleft = 0;
    GameOver();
  }
}

// ---------------------------------------------------------------- the level's set-up

void RaceRules::getQuest(int id) {
  questId = id;
  Quests* q = qm_.quests();
  bool found = q && q->setQuest(id);
  qm_.lineup.disableEnemies();
  qm_.lineup.activatingEnemies(id);
  qm_.lineup.settingPositions(id);

  if (const levels::LevelRow* r = levels::row(id)) {
    levelno = id;
    Timeleft = r->time_limit;
    if (pf::GameObject* model = at(CutsceneModel, id)) model->set_active(true);
    if (auto* cuts = object().get<LevelCutScenes>()) {
      cuts->SetObjectPositions();
      cuts->Level();
    }
    if (bool* cleared = close_call_switch(engine(), r->cleared)) *cleared = false;
    auto* sets = object().get<OnoffObjects>();
    if (sets) sets->SettingEnv(std::string(levels::env_name(r->environment)));
    RunState::of(engine()).name = std::string(r->scenery_tag);
    if (sets) sets->SettingHurdle(std::string(r->hurdle_set));
  }

  if (found) {
    qm_.display.target = q->targets;
    qm_.display.Amount = q->Amount;
    qm_.display.showTargets();
  } else {
    qm_.display.show_game_completed();
  }
}

void RaceRules::CutSceneModelsOff() {
  for (auto& m : CutsceneModel) set_on(m, false);
}

// ---------------------------------------------------------------- the counted start

void RaceRules::StartOk() {
  qm_.display.Play_ButtonClickSound();
  qm_.offers.show_interstitial();
  engine().set_time_scale(1);
  KeepTimming = true;
  set_on(qm_.display.infoBox, false);
  qm_.lineup.tag_player();
  Starting();
  qm_.cameras.miancamon();
}

void RaceRules::Starting() { start_sequence(StartingRoutine()); }

pf::Sequence RaceRules::StartingRoutine() {
  // Each beep plays once at full volume; none stops another.
  auto beep = [this](int i) {
    const std::string& clip = sound[static_cast<size_t>(i)];
    if (clip.empty()) return;
    if (auto* source = object().get<pf::AudioSource>()) source->play_one_shot(clip, 1);
  };
  auto show_count = [this](int i, bool on) {
    if (static_cast<size_t>(i) < StartText.size()) set_on(StartText[static_cast<size_t>(i)], on);
  };
  if (sound.size() < 4) sound.resize(4);

  if (auto* source = object().get<pf::AudioSource>()) source->set_enabled(true);
  set_on(raceimg, true);
  co_await pf::wait_seconds(kStartWaits[0]);
  for (int i = 0; i < 4; ++i) {  // three counts and the go, each with its beep
    beep(i);
    if (i > 0) show_count(i - 1, false);
    show_count(i, true);
    co_await pf::wait_seconds(kStartWaits[i + 1]);
  }
  show_count(3, false);
  if (auto* source = object().get<pf::AudioSource>()) source->set_enabled(false);
  if (pf::Animator* a = first_child_animator(raceimg)) a->set_bool("end", true);
  co_await pf::wait_seconds(kStartWaits[5]);

  qm_.lineup.start_riders();
  qm_.display.ControlsOn();
  if (levels::coin_box_at_start(questId)) set_on(qm_.display.CoinBox, true);
  if (SlidV) SlidV->ChangemaxValue();
}

// ---------------------------------------------------------------- the finish judgement

void RaceRules::Check() {
  if (Positions.empty() || Positions.front() != "Player") {
    reset_race_counters(engine());
    GameOver();
    return;
  }
  if (levels::needs_pickups(questId)) {
    if (RunState::of(engine()).Coins > 2 || RunState::of(engine()).Closecall > 2)
      questSuccessfull();
    else
      GameOver();
  } else {
    qm_.display.count_target("Success");  // what targetKilled counts for an object named "Success"
    questSuccessfull();
  }
  reset_race_counters(engine());
}

// ---------------------------------------------------------------- success and game over

void RaceRules::play_once(const std::string& clip, float volume) {
  if (clip.empty()) return;
  if (auto* source = object().get<pf::AudioSource>()) {
    source->set_enabled(true);
    source->play_one_shot(clip, volume);
  }
}

void RaceRules::questSuccessfull() {
  record_win(qm_);
  qm_.display.ControlsOff();
  KeepTimming = false;
  if (auto* fade = object().get<Fadeinout>()) fade->Enter();
  start_sequence(QuestSuccessRoutine());
  qm_.lineup.disableArrow();
}

pf::Sequence RaceRules::QuestSuccessRoutine() {
  if (!horse_mode())
    if (auto* fade = object().get<Fadeinout>()) fade->Enter();
  qm_.lineup.replay_ghost();
  qm_.cameras.celebrate();
  qm_.cameras.follow_ghost();
  co_await pf::wait_seconds(3);

  qm_.display.showSuccessBox();
  qm_.lineup.end_race();
  qm_.cameras.celebrationparticlefun(RunState::of(engine()).name);
  co_await pf::wait_seconds(0.01);

  play_once(successSound, 1);
  qm_.display.hideGUI();
  co_await pf::wait_seconds(0.001);

  analytics::send_level_event(engine(), analytics::kSuccessBike, analytics::kSuccessHorse);
}

void RaceRules::GameOver() {
  qm_.lineup.end_race();
  if (allowGameOver) {
    allowGameOver = false;
    qm_.display.ControlsOff();
    set_on(qm_.display.Joystick, false);
    play_once(failureSound, 1);
    qm_.invoke("showGameOver", 3);
  }
  analytics::send_level_event(engine(), analytics::kFailedBike, analytics::kFailedHorse);
}

// ---------------------------------------------------------------- progression and leaving

void RaceRules::startNext() {
  qm_.display.Play_ButtonClickSound();
  questProgression();
}

void RaceRules::SkipLevel() { questProgression(); }

void RaceRules::questProgression() {
  auto& prefs = engine().prefs();
  qm_.display.clear_targets();
  if (RunState::of(engine()).choice != 0) RunState::of(engine()).M = levelno - 5;
  const keys::IntKey& key = qm_.level_key();
  // The unlocked button, the next level and its 100 coins in one commit.
  prefs.batch([&] {
    if (auto* progress = object().get<CLProgress>()) progress->updateLevel();
    questId = pf::saturate_add(questId, 1);
    key.set(prefs, questId);
    keys::TotalScore.add(prefs, 100);
  });
  qm_.display.UpdateScore(100);
  engine().load_scene(levels::leads_to_garage(questId) ? "InAppPurchase" : "CrazyLevelScene");
}

void RaceRules::hideSuccessStartNext() {
  qm_.offers.show_interstitial();
  qm_.offers.hide_native();
  engine().set_time_scale(1);
  set_on(qm_.display.successBox, false);
  set_on(qm_.offers.rateBox, false);
  startNext();
}

void RaceRules::HomeSuccess() {
  auto& prefs = engine().prefs();
  prefs.batch([&] {
    qm_.level_key().set(prefs, questId);
    if (qm_.lineup.player) engine().destroy(qm_.lineup.player.get());
    startNext();
  });
  engine().load_scene("MainMenu");
  qm_.offers.hide_native();
}

void RaceRules::Restart() {
  qm_.display.Play_ButtonClickSound();
  qm_.offers.show_interstitial();
  qm_.offers.hide_native();
  reset_race_counters(engine());
  if (pf::GameObject* p = at(qm_.lineup.playerList, RunState::of(engine()).count)) engine().destroy(p);
  engine().load_scene("Loading");
}

void RaceRules::Home() {
  qm_.display.Play_ButtonClickSound();
  reset_race_counters(engine());
  qm_.level_key().set(engine().prefs(), questId);
  if (qm_.lineup.player) engine().destroy(qm_.lineup.player.get());
  engine().load_scene("MainMenu");
  qm_.offers.hide_native();
}
