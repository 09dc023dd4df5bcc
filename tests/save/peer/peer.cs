// peer.cs -- our interop peer: writes and reads save files with the runtime's BinaryFormatter.
//   peer write DIR            writes every case as DIR/<case>.save
//   peer dump FILE...         prints each file's graph field by field (or "error: ...")
//   peer bench FILE COUNT     times COUNT writes, reads and round trips of FILE's graph
//   peer variants DIR         writes the rich case as other runtimes and versions do, as
//                             DIR/variant_<name>.save
//   peer variant NAME FILE    writes one of them, of a record the shipped game can play, as FILE
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Ombrel.Model.SaveFile;

public static class Peer
{
    const long Local = 2;

    static DateTime Time(long ticks, DateTimeKind kind) { return new DateTime(ticks, kind); }

    static PersistentData Fresh()
    {
        var save = new PersistentData();
        save.lastSavedTime = Time(638000000000000000L, DateTimeKind.Utc);
        return save;
    }

#if !LEGACY
    static PersistentData Rich()
    {
        var save = Fresh();
        var p = save.gameProgress;
        p.levelCurrentTry = 3;
        p.selectedGunId = "Lança-chamas ☄";
        p.coins = 900;
        p.currentStage = 42;
        p.wallLevel = 7;
        p.disableAds = true;
        p.Orbs.Value = 55;
        p.Coins.Value = 123456;
        p.boosterModifiers.PowerMultiplier = 1.5f;
        p.boosterModifiers.ExtraShots = 2;
        p.boosterModifiers.GoldMultiplier = 2.25f;
        p.boosterModifiers.LaserSight = true;
        p.AddBooster("BOOSTER_GOLD", Time(638100000000000000L, DateTimeKind.Local));
        p.AddBooster("BOOSTER_POWER", Time(638100000123456789L, DateTimeKind.Local));
        p.AddBooster("ÜBER_射击", Time(638100009999999999L, DateTimeKind.Local));
        p.bulletsLevel = 11;
        p.selectedCharacterId = "Kripp";
        p.lastDayPlay = Time(638099000000000000L, DateTimeKind.Local);
        p.consecutiveDaysPlayed = 4;
        p.currentGameMode = GameMode.Challenge;
        p.availableGunUnlocks = 1;
        p.availableBulletUpgrades = 2;
        p.maxChallengeStage = 9;
        p.lastChallengeStage = 8;
        string[] guns = { "Submachine Gun", "Escopeta ção", "ロケット", "Laser 🔫" };
        for (int i = 0; i < guns.Length; i++)
        {
            var w = p.GetWeaponProgress(guns[i]);
            w.Unlocked = i % 2 == 0;
            w.HasBeenUsed = i != 1;
            w.powerLevel = i * 5;
            w.extraShots = i;
            w.level = 1 + i;
        }
        string[] chars = { "Dash", "Kripp", "Trix" };
        for (int i = 0; i < chars.Length; i++)
        {
            var c = p.GetCharacterProgress(chars[i]);
            c.Unlocked = i != 2;
            c.HasBeenUsed = i == 0;
        }
        p.tutorialProgress.BasicGameplay = true;
        p.tutorialProgress.FasterBalls = true;
        p.tutorialProgress.UpgradeWall = true;
        save.preferences.SFXVolume = 0f;
        save.preferences.MusicVolume = 1f;
        save.stats.stats["enemies"] = 1000;
        save.stats.stats["perdas"] = -5;
        return save;
    }

    static PersistentData Extremes()
    {
        var save = Fresh();
        save.lastSavedTime = DateTime.SpecifyKind(DateTime.MaxValue, DateTimeKind.Utc);
        var p = save.gameProgress;
        p.levelCurrentTry = int.MinValue;
        p.selectedGunId = null;
        p.coins = int.MaxValue;
        p.currentStage = int.MinValue;
        p.wallLevel = -1;
        p.Orbs.Value = int.MinValue;
        p.Coins.Value = int.MaxValue;
        p.boosterModifiers.PowerMultiplier = float.MaxValue;
        p.boosterModifiers.ExtraShots = int.MinValue;
        p.boosterModifiers.GoldMultiplier = -0.0f;
        p.bulletsLevel = int.MaxValue;
        p.selectedCharacterId = "";
        p.lastDayPlay = DateTime.SpecifyKind(DateTime.MaxValue, DateTimeKind.Local);
        p.consecutiveDaysPlayed = -7;
        p.currentGameMode = GameMode.Emergency;
        p.availableGunUnlocks = -2147483647;
        p.availableBulletUpgrades = 2147483646;
        p.maxChallengeStage = -100;
        p.lastChallengeStage = 100;
        var w = p.GetWeaponProgress("");
        w.powerLevel = int.MaxValue;
        w.extraShots = int.MinValue;
        w.level = -3;
        p.AddBooster("held once", Time(1, DateTimeKind.Unspecified));
        p.RemoveBooster("held once");
        save.preferences.SFXVolume = 1.401298E-45f;
        save.preferences.MusicVolume = -3.4028235E+38f;
        save.stats.stats["min"] = int.MinValue;
        save.stats.stats["max"] = int.MaxValue;
        return save;
    }

    static PersistentData Tutorials()
    {
        var save = Fresh();
        var t = save.gameProgress.tutorialProgress;
        t.BasicGameplay = t.LoseCondition = t.FasterBalls = t.SpendMoney = true;
        t.UpgradeWeapon = t.PlayAgain = t.UpgradeWall = t.UseRocketBackup = true;
        t.UseBomberBackup = t.Shield = true;
        save.gameProgress.tutorialProgress = t;
        save.gameProgress.currentGameMode = GameMode.Endless;
        return save;
    }
#else
    static PersistentData Legacy()
    {
        var save = Fresh();
        var p = save.gameProgress;
        p.coins = 1234;
        p.currentStage = 5;
        p.selectedGunId = "Submachine Gun";
        var w = p.GetWeaponProgress("Submachine Gun");
        w.Unlocked = true;
        w.powerLevel = 3;
        p.GetWeaponProgress("Shotgun").extraShots = 2;
        p.tutorialProgress.BasicGameplay = true;
        p.tutorialProgress.SpendMoney = true;
        return save;
    }
#endif

#if !LEGACY
    // ---- the rich case as other runtimes and game versions write it ----

    // The record the variants are written of: the rich case, or one the shipped game can play.
    static Func<PersistentData> Base = Rich;

    static PersistentData Playable()
    {
        var save = Rich();
        save.gameProgress.selectedGunId = "Submachine Gun";
        return save;
    }

    const string Core = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    const string Game = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // Writes other names for the types: the way a file of another runtime or build names them.
    sealed class Renamer : SerializationBinder
    {
        readonly Func<string, string> _rename;
        public Renamer(Func<string, string> rename) { _rename = rename; }
        public override Type BindToType(string assemblyName, string typeName) { return null; }
        public override void BindToName(Type type, out string assemblyName, out string typeName)
        {
            // The runtime's own types stay in its library; only their names change.
            assemblyName = type.Assembly == typeof(object).Assembly ? null : _rename(type.Assembly.FullName);
            typeName = _rename(type.FullName);
        }
    }

    // A weapon's record as a newer game writes it: `extra` members added, `renamed` members
    // under another name.
    sealed class NewerWeapon : ISerializationSurrogate
    {
        readonly bool _extra, _renamed;
        public NewerWeapon(bool extra, bool renamed) { _extra = extra; _renamed = renamed; }
        public void GetObjectData(object obj, SerializationInfo info, StreamingContext context)
        {
            var w = (WeaponProgress)obj;
            info.AddValue("Unlocked", w.Unlocked);
            info.AddValue("HasBeenUsed", w.HasBeenUsed);
            info.AddValue("powerLevel", w.powerLevel);
            info.AddValue(_renamed ? "bonusShots" : "extraShots", w.extraShots);
            info.AddValue("level", w.level);
            if (_extra)
            {
                info.AddValue("rarity", 3 + w.powerLevel);
                info.AddValue("skinId", "skin of " + w.powerLevel);
                info.AddValue("discoveredAt", new DateTime(638000000000000000L, DateTimeKind.Utc));
                info.AddValue("heat", 0.5);
            }
        }
        public object SetObjectData(object obj, SerializationInfo info, StreamingContext context, ISurrogateSelector selector)
        {
            throw new NotSupportedException();
        }
    }

    static byte[] WriteWith(PersistentData save, SerializationBinder binder, ISurrogateSelector selector)
    {
        using (var stream = new MemoryStream())
        {
            var formatter = new BinaryFormatter();
            formatter.Binder = binder;
            formatter.SurrogateSelector = selector;
            formatter.Serialize(stream, save);
            return stream.ToArray();
        }
    }
    static byte[] Renamed(string from, string to)
    {
        return WriteWith(Base(), new Renamer(n => n.Replace(from, to)), null);
    }
    static byte[] NewerWeapons(bool extra, bool renamed)
    {
        var selector = new SurrogateSelector();
        selector.AddSurrogate(typeof(WeaponProgress), new StreamingContext(StreamingContextStates.All),
                              new NewerWeapon(extra, renamed));
        return WriteWith(Base(), null, selector);
    }

    static Dictionary<string, byte[]> Variants()
    {
        var v = new Dictionary<string, byte[]>();
        string generic = "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + Core + "]]";
        v["comparer_internal"] = Renamed(generic, "System.Collections.Generic.InternalStringComparer");
        v["comparer_object"] = Renamed(generic, "System.Collections.Generic.ObjectEqualityComparer`1[[System.String, " + Core + "]]");
        {
            var save = Base();
            var p = save.gameProgress;
            p.weaponProgress = new Dictionary<string, WeaponProgress>(p.weaponProgress, StringComparer.Ordinal);
            p.characterProgress = new Dictionary<string, CharacterProgress>(p.characterProgress, StringComparer.Ordinal);
            save.stats.stats = new Dictionary<string, int>(save.stats.stats, StringComparer.Ordinal);
            v["comparer_ordinal"] = Write(save);
        }
        v["mscorlib_2"] = Renamed(Core, "mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
        v["mscorlib_bare"] = Renamed(Core, "mscorlib");
        v["game_version"] = Renamed(Game, "Assembly-CSharp, Version=1.4.2.0, Culture=neutral, PublicKeyToken=null");
        v["game_token"] = Renamed(Game, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=0123456789abcdef");
        v["game_bare"] = Renamed(Game, "Assembly-CSharp");
        {
            // The one byte that tells the two files apart is disableAds: make it 2.
            var on = Write(Base());
            var offSave = Base();
            offSave.gameProgress.disableAds = false;
            var off = Write(offSave);
            int at = -1;
            for (int i = 0; i < on.Length; i++)
                if (on[i] != off[i]) { if (at >= 0) throw new Exception("more than one byte differs"); at = i; }
            on[at] = 2;
            v["boolean_2"] = on;
        }
        {
            var bytes = Write(Base());
            bytes[13] = 1;  // header: record type, root id, header id, major version, minor version
            v["minor_version_1"] = bytes;
        }
        {
            var bytes = Write(Base());
            var longer = new byte[bytes.Length + 7];
            Array.Copy(bytes, longer, bytes.Length);
            for (int i = bytes.Length; i < longer.Length; i++) longer[i] = (byte)(0x11 * (i - bytes.Length));
            v["trailing_bytes"] = longer;
        }
        {
            var save = Base();
            save.gameProgress.currentGameMode = (GameMode)99;
            v["game_mode_99"] = Write(save);
        }
        v["unknown_members"] = NewerWeapons(true, false);
        v["renamed_member"] = NewerWeapons(false, true);
        {
            var save = Base();
            save.gameProgress.weaponProgress["Broken Gun"] = null;
            save.gameProgress.weaponProgress["After Broken"] = new WeaponProgress { Unlocked = true, powerLevel = 8 };
            v["null_weapon"] = Write(save);
        }
        return v;
    }
#endif

    static Dictionary<string, PersistentData> Cases()
    {
        var cases = new Dictionary<string, PersistentData>();
#if LEGACY
        cases["legacy"] = Legacy();
#else
        cases["fresh"] = Fresh();
        cases["rich"] = Rich();
        cases["extremes"] = Extremes();
        cases["tutorials"] = Tutorials();
#endif
        return cases;
    }

    // ---- field-by-field dump, the same text our C++ side prints ----

    static string Hex(string s)
    {
        if (s == null) return "null";
        var sb = new StringBuilder("s:");
        foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    static string Bits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static string B(bool b) { return b ? "1" : "0"; }
    static string T(DateTime d) { return d.Ticks + ":" + (int)d.Kind; }

    static void Dump(PersistentData save, StringBuilder o)
    {
        o.Append("lastSavedTime=").Append(T(save.lastSavedTime)).Append('\n');
        var p = save.gameProgress;
        if (p == null) { o.Append("gameProgress=null\n"); }
        else
        {
            string g = "gameProgress.";
            o.Append(g + "levelCurrentTry=" + p.levelCurrentTry + "\n");
            o.Append(g + "selectedGunId=" + Hex(p.selectedGunId) + "\n");
            o.Append(g + "coins=" + p.coins + "\n");
            o.Append(g + "currentStage=" + p.currentStage + "\n");
            o.Append(g + "wallLevel=" + p.wallLevel + "\n");
            o.Append(g + "disableAds=" + B(p.disableAds) + "\n");
#if !LEGACY
            o.Append(g + "Orbs=" + (p.Orbs == null ? "null" : p.Orbs.Value.ToString()) + "\n");
            o.Append(g + "Coins=" + (p.Coins == null ? "null" : p.Coins.Value.ToString()) + "\n");
            var m = p.boosterModifiers;
            o.Append(g + "boosterModifiers=" + (m == null ? "null" :
                Bits(m.PowerMultiplier) + "," + m.ExtraShots + "," + Bits(m.GoldMultiplier) + "," + B(m.LaserSight)) + "\n");
            foreach (var e in p.ActiveBoostersForPeer)
                o.Append(g + "activeBoosters[" + Hex(e.Key) + "]=" + T(e.Value.TimeOfActivation) + "," + Hex(e.Value.BoosterName) + "\n");
            o.Append(g + "bulletsLevel=" + p.bulletsLevel + "\n");
            o.Append(g + "selectedCharacterId=" + Hex(p.selectedCharacterId) + "\n");
            o.Append(g + "lastDayPlay=" + T(p.lastDayPlay) + "\n");
            o.Append(g + "consecutiveDaysPlayed=" + p.consecutiveDaysPlayed + "\n");
            o.Append(g + "currentGameMode=" + (int)p.currentGameMode + "\n");
            o.Append(g + "availableGunUnlocks=" + p.availableGunUnlocks + "\n");
            o.Append(g + "availableBulletUpgrades=" + p.availableBulletUpgrades + "\n");
            o.Append(g + "maxChallengeStage=" + p.maxChallengeStage + "\n");
            o.Append(g + "lastChallengeStage=" + p.lastChallengeStage + "\n");
#endif
            foreach (var e in p.weaponProgress)
            {
                var w = e.Value;
                if (w == null) continue;  // an entry the game cannot use: left out
                o.Append(g + "weaponProgress[" + Hex(e.Key) + "]=" + B(w.Unlocked) + "," + B(w.HasBeenUsed) + "," +
                         w.powerLevel + "," + w.extraShots +
#if !LEGACY
                         "," + w.level +
#endif
                         "\n");
            }
            var t = p.tutorialProgress;
            o.Append(g + "tutorialProgress=" + B(t.BasicGameplay) + B(t.LoseCondition) + B(t.FasterBalls) + B(t.SpendMoney)
#if !LEGACY
                     + B(t.UpgradeWeapon) + B(t.PlayAgain) + B(t.UpgradeWall) + B(t.UseRocketBackup)
                     + B(t.UseBomberBackup) + B(t.Shield)
#endif
                     + "\n");
#if !LEGACY
            foreach (var e in p.characterProgress)
                o.Append(g + "characterProgress[" + Hex(e.Key) + "]=" + B(e.Value.Unlocked) + "," + B(e.Value.HasBeenUsed) + "\n");
#endif
        }
        if (save.preferences == null) o.Append("preferences=null\n");
        else o.Append("preferences=" + Bits(save.preferences.SFXVolume) + "," + Bits(save.preferences.MusicVolume) + "\n");
        if (save.stats == null || save.stats.stats == null) o.Append("stats=null\n");
        else foreach (var e in save.stats.stats) o.Append("stats[" + Hex(e.Key) + "]=" + e.Value + "\n");
    }

    static PersistentData Read(byte[] bytes)
    {
        using (var stream = new MemoryStream(bytes))
            return (PersistentData)new BinaryFormatter().Deserialize(stream);
    }

    static byte[] Write(PersistentData save)
    {
        using (var stream = new MemoryStream())
        {
            new BinaryFormatter().Serialize(stream, save);
            return stream.ToArray();
        }
    }

    public static int Main(string[] args)
    {
        var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
        stdout.NewLine = "\n";
        try
        {
            if (args.Length == 2 && args[0] == "write")
            {
                foreach (var c in Cases())
                    File.WriteAllBytes(Path.Combine(args[1], c.Key + ".save"), Write(c.Value));
            }
#if !LEGACY
            else if (args.Length == 2 && args[0] == "variants")
            {
                foreach (var v in Variants())
                    File.WriteAllBytes(Path.Combine(args[1], "variant_" + v.Key + ".save"), v.Value);
            }
            else if (args.Length == 3 && args[0] == "variant")
            {
                Base = Playable;
                Directory.CreateDirectory(Path.GetDirectoryName(Path.GetFullPath(args[2])));
                File.WriteAllBytes(args[2], Variants()[args[1]]);
            }
#endif
            else if (args.Length >= 2 && args[0] == "dump")
            {
                for (int i = 1; i < args.Length; i++)
                {
                    var o = new StringBuilder("== " + Path.GetFileName(args[i]) + "\n");
                    try { Dump(Read(File.ReadAllBytes(args[i])), o); }
                    catch (Exception e) { o.Append("error: " + e.GetType().Name + ": " + e.Message + "\n"); }
                    stdout.Write(o.ToString());
                }
            }
            else if (args.Length == 3 && args[0] == "bench")
            {
                var save = Read(File.ReadAllBytes(args[1]));
                int count = int.Parse(args[2]);
                var bytes = Write(save);
                for (int i = 0; i < 200; i++) Read(Write(save));
                var watch = Stopwatch.StartNew();
                for (int i = 0; i < count; i++) Write(save);
                double write = watch.Elapsed.TotalMilliseconds * 1e6 / count;
                watch.Restart();
                for (int i = 0; i < count; i++) Read(bytes);
                double read = watch.Elapsed.TotalMilliseconds * 1e6 / count;
                watch.Restart();
                for (int i = 0; i < count; i++) Read(Write(save));
                double roundTrip = watch.Elapsed.TotalMilliseconds * 1e6 / count;
                stdout.Write("ns_per_write=" + (long)write + "\n");
                stdout.Write("ns_per_read=" + (long)read + "\n");
                stdout.Write("ns_per_round_trip=" + (long)roundTrip + "\n");
            }
            else
            {
                Console.Error.WriteLine("usage: peer write DIR | dump FILE... | bench FILE COUNT");
                return 2;
            }
        }
        finally { stdout.Flush(); }
        return 0;
    }
}
