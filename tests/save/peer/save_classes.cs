// save_classes.cs -- the save's classes as the C# build of the game declares them.
// Built twice: as is (the current game) and with LEGACY defined (an old build whose
// records lack every member added later).
using System;
using System.Collections.Generic;
using System.Runtime.Serialization;

namespace Ombrel.Util
{
    [Serializable]
    public class Observable<T>
    {
        [field: NonSerialized] public event Action<T> OnChanged;
        private T _value;

        public Observable(T value) { _value = value; }

        public T Value
        {
            get { return _value; }
            set { _value = value; if (OnChanged != null) OnChanged(value); }
        }
    }
}

namespace Ombrel.Model.SaveFile
{
    public enum GameMode { Regular = 0, Endless = 1, Challenge = 2, Emergency = 3 }

    [Serializable]
    public class BoosterModifiers
    {
        public float PowerMultiplier = 1f;
        public int ExtraShots = 0;
        public float GoldMultiplier = 1f;
        public bool LaserSight = false;
    }

    [Serializable]
    public class TimedBoosterId
    {
        public DateTime TimeOfActivation;
        public string BoosterName;

        public TimedBoosterId(DateTime timeOfActivation, string boosterName)
        {
            TimeOfActivation = timeOfActivation;
            BoosterName = boosterName;
        }
    }

    [Serializable]
    public class WeaponProgress
    {
        public bool Unlocked;
        public bool HasBeenUsed;
        public int powerLevel;
        public int extraShots;
#if !LEGACY
        public int level = 1;
#endif

        [OnDeserialized]
        private void Migrate(StreamingContext context)
        {
#if !LEGACY
            if (level == 0) level = 1;
#endif
        }
    }

    [Serializable]
    public class CharacterProgress
    {
        public bool Unlocked;
        public bool HasBeenUsed;
    }

    [Serializable]
    public struct TutorialProgress
    {
        public bool BasicGameplay;
        public bool LoseCondition;
        public bool FasterBalls;
        public bool SpendMoney;
#if !LEGACY
        public bool UpgradeWeapon;
        public bool PlayAgain;
        public bool UpgradeWall;
        public bool UseRocketBackup;
        public bool UseBomberBackup;
        public bool Shield;
#endif
    }

    [Serializable]
    public class GameProgress
    {
        public int levelCurrentTry = 0;
        public string selectedGunId = "Submachine Gun";
        public int coins = 900;
        public int currentStage = -1;
        public int wallLevel = 0;
        public bool disableAds = false;
#if !LEGACY
        public Ombrel.Util.Observable<int> Orbs = new Ombrel.Util.Observable<int>(0);
        public Ombrel.Util.Observable<int> Coins = new Ombrel.Util.Observable<int>(0);
        public BoosterModifiers boosterModifiers = new BoosterModifiers();
        private Dictionary<string, TimedBoosterId> activeBoosters = new Dictionary<string, TimedBoosterId>();
        public int bulletsLevel = 0;
        public string selectedCharacterId = "Dash";
        public DateTime lastDayPlay = DateTime.MinValue;
        public int consecutiveDaysPlayed = 0;
        public GameMode currentGameMode = GameMode.Regular;
        public int availableGunUnlocks = 0;
        public int availableBulletUpgrades = 0;
        public int maxChallengeStage = 0;
        public int lastChallengeStage = 0;
#endif
        public Dictionary<string, WeaponProgress> weaponProgress = new Dictionary<string, WeaponProgress>();
        public TutorialProgress tutorialProgress;
#if !LEGACY
        public Dictionary<string, CharacterProgress> characterProgress = new Dictionary<string, CharacterProgress>();

        public Dictionary<string, TimedBoosterId> ActiveBoostersForPeer { get { return activeBoosters; } }
#endif

        public WeaponProgress GetWeaponProgress(string weaponId)
        {
            WeaponProgress found;
            if (!weaponProgress.TryGetValue(weaponId, out found))
            {
                found = new WeaponProgress();
                weaponProgress.Add(weaponId, found);
            }
            return found;
        }

#if !LEGACY
        public CharacterProgress GetCharacterProgress(string characterId)
        {
            CharacterProgress found;
            if (!characterProgress.TryGetValue(characterId, out found))
            {
                found = new CharacterProgress();
                characterProgress.Add(characterId, found);
            }
            return found;
        }

        public void AddBooster(string name, DateTime date) { activeBoosters.Add(name, new TimedBoosterId(date, name)); }
        public void RemoveBooster(string name) { activeBoosters.Remove(name); }
#endif

        [OnDeserialized]
        private void Migrate(StreamingContext context)
        {
#if !LEGACY
            if (Coins == null) Coins = new Ombrel.Util.Observable<int>(coins);
            if (Orbs == null) Orbs = new Ombrel.Util.Observable<int>(0);
            if (boosterModifiers == null) boosterModifiers = new BoosterModifiers();
            if (activeBoosters == null) activeBoosters = new Dictionary<string, TimedBoosterId>();
            if (selectedCharacterId == null) selectedCharacterId = "Dash";
            if (characterProgress == null) characterProgress = new Dictionary<string, CharacterProgress>();
#endif
        }
    }

    [Serializable]
    public class GamePrefs
    {
        public float SFXVolume = 1f;
        public float MusicVolume = 1f;
    }

    [Serializable]
    public class Stats
    {
        public Dictionary<string, int> stats = new Dictionary<string, int>();
    }

    [Serializable]
    public class PersistentData
    {
        public DateTime lastSavedTime = DateTime.UtcNow;
        public GameProgress gameProgress = new GameProgress();
        public GamePrefs preferences = new GamePrefs();
        public Stats stats = new Stats();
        [NonSerialized] private bool localModeOnly;

        public void SetLocalModeOnly(bool value) { localModeOnly = value; }
        public bool IsLocalModeOnly { get { return localModeOnly; } }
    }
}
