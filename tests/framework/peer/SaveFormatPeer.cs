// The save records as the game runtime declares them, and a small program that reads and writes
// save files with the runtime's own binary formatter. The save-format peer test compiles this into
// an assembly named Kestrel.Game and compares its files and values with ours.
//
// Value lines (one field per line, the same format for reading and writing):
//   buildId TEXT
//   levelId INT
//   gameTime HEX8 | lastFlushTime HEX8 | time HEX8      float bit patterns
//   lastExitTime HEX16                                  raw 64-bit date-time value
//   container HASH RESTORED(0|1) TEXT                   one line per container, numbered from 0
//   saveObjects null | saveObjects [K ...]               container numbers
//   list null | list SIZE VERSION [K|- ...]              the _items slots, - for null
//   list SIZE VERSION =saveObjects                       _items is the saveObjects array itself
// TEXT is null, s:HEX (the UTF-8 bytes in hex, empty for ""), same:buildId or same:K (the same
// string object as container K's json). Containers are numbered in the order the array and then
// the list's slots first refer to them.
//
// "bench SAVE MILLISECONDS" times the formatter on the file, in memory: the lines
// "decode NS" and "encode NS" give the nanoseconds of one read and one write of it.

using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Kestrel
{
    [Serializable]
    public class SavedDataContainer
    {
        public int hash;
        public string json;
        public bool Restored { get; set; }
        // The live object is rebuilt on load, never written.
        [NonSerialized] public object saveObject;
    }

    [Serializable]
    public class GlobalSave
    {
        public string buildId;
        public int levelId;
        public SavedDataContainer[] saveObjects;
        public List<SavedDataContainer> saveObjectsList;
        public float gameTime;
        public DateTime lastExitTime;
        public float lastFlushTime;
        public float Time { get; set; }
    }

    public static class SaveFormatPeer
    {
        const BindingFlags Inner = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;

        static int Main(string[] args)
        {
            try {
                if (args.Length == 2 && args[0] == "read") {
                    Console.Out.Write(Describe(Load(args[1])));
                    return 0;
                }
                if (args.Length == 3 && args[0] == "write") {
                    Save(Parse(File.ReadAllLines(args[1])), args[2]);
                    return 0;
                }
                if (args.Length == 3 && args[0] == "bench") {
                    Bench(args[1], int.Parse(args[2], CultureInfo.InvariantCulture));
                    return 0;
                }
                Console.Error.WriteLine(
                    "usage: SaveFormatPeer read SAVE | write VALUES SAVE | bench SAVE MILLISECONDS");
                return 2;
            } catch (Exception e) {
                Console.Error.WriteLine("SaveFormatPeer: " + e);
                return 1;
            }
        }

        static GlobalSave Load(string path)
        {
            using (var stream = File.OpenRead(path)) {
                return (GlobalSave)new BinaryFormatter().Deserialize(stream);
            }
        }

        static void Save(GlobalSave save, string path)
        {
            using (var stream = File.Create(path)) {
                new BinaryFormatter().Serialize(stream, save);
            }
        }

        // The game reads and writes with a new formatter each time, as here; the stream is in
        // memory so that only the formatter is timed.
        static void Bench(string path, int millis)
        {
            byte[] bytes = File.ReadAllBytes(path);
            GlobalSave save = null;
            double decode = Time(millis, () => {
                save = (GlobalSave)new BinaryFormatter().Deserialize(new MemoryStream(bytes, false));
            });
            var output = new MemoryStream(bytes.Length * 2);
            double encode = Time(millis, () => {
                output.SetLength(0);
                new BinaryFormatter().Serialize(output, save);
            });
            Console.Out.Write("decode " + decode.ToString("R", CultureInfo.InvariantCulture) + "\n" +
                              "encode " + encode.ToString("R", CultureInfo.InvariantCulture) + "\n");
        }

        // Nanoseconds per call: after a quarter of the time given spent warming up (compiling,
        // filling the runtime's type caches), the rest is cut into ten slices and the mean call
        // of the fastest slice is reported, so that a collection or a busy machine in one slice
        // does not count against the formatter.
        static double Time(int millis, Action operation)
        {
            var clock = Stopwatch.StartNew();
            while (clock.ElapsedMilliseconds < millis / 4) operation();
            double best = double.MaxValue;
            long slice = Math.Max(1, millis * 3 / 40) * Stopwatch.Frequency / 1000;
            for (int i = 0; i < 10; ++i) {
                long calls = 0;
                long start = Stopwatch.GetTimestamp();
                long now;
                do {
                    operation();
                    ++calls;
                    now = Stopwatch.GetTimestamp();
                } while (now - start < slice);
                best = Math.Min(best, (now - start) * 1e9 / Stopwatch.Frequency / calls);
            }
            return best;
        }

        // DateTime keeps its kind in the top two bits of one 64-bit field; the formatter writes
        // that field as it is, so the peer sets and reads it directly.
        static FieldInfo DateField()
        {
            foreach (var f in typeof(DateTime).GetFields(Inner)) {
                if (f.FieldType == typeof(ulong)) return f;
            }
            throw new InvalidOperationException("DateTime has no 64-bit field");
        }

        static FieldInfo ListField(string name)
        {
            var f = typeof(List<SavedDataContainer>).GetField(name, Inner);
            if (f == null) throw new InvalidOperationException("List has no field " + name);
            return f;
        }

        static string Hex(byte[] bytes)
        {
            var sb = new StringBuilder();
            foreach (var b in bytes) sb.Append(b.ToString("x2"));
            return sb.ToString();
        }

        static byte[] Unhex(string hex)
        {
            if (hex.Length % 2 != 0) throw new FormatException("odd hex length: " + hex);
            var bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; ++i) {
                bytes[i] = byte.Parse(hex.Substring(2 * i, 2), NumberStyles.HexNumber);
            }
            return bytes;
        }

        static string FloatBits(float f)
        {
            return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8");
        }

        static float BitsFloat(string hex)
        {
            var bits = uint.Parse(hex, NumberStyles.HexNumber);
            return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
        }

        static int IndexOf(List<object> seen, object o)
        {
            for (int i = 0; i < seen.Count; ++i) {
                if (ReferenceEquals(seen[i], o)) return i;
            }
            return -1;
        }

        static string Describe(GlobalSave save)
        {
            var containers = new List<object>();
            var sb = new StringBuilder();
            Func<SavedDataContainer, string> number = c => {
                if (c == null) return "-";
                int i = IndexOf(containers, c);
                if (i < 0) {
                    containers.Add(c);
                    i = containers.Count - 1;
                }
                return i.ToString(CultureInfo.InvariantCulture);
            };
            string arrayLine = "saveObjects null";
            if (save.saveObjects != null) {
                arrayLine = "saveObjects";
                foreach (var c in save.saveObjects) arrayLine += " " + number(c);
            }
            string listLine = "list null";
            if (save.saveObjectsList != null) {
                var items = (SavedDataContainer[])ListField("_items").GetValue(save.saveObjectsList);
                listLine = "list " + ListField("_size").GetValue(save.saveObjectsList) + " " +
                           ListField("_version").GetValue(save.saveObjectsList);
                if (save.saveObjects != null && ReferenceEquals(items, save.saveObjects)) {
                    listLine += " =saveObjects";
                } else {
                    foreach (var c in items) listLine += " " + number(c);
                }
            }

            // Text identity: empty strings are all the one interned object, so only non-empty
            // texts report sharing.
            var texts = new List<object>();
            var holders = new List<string>();
            Func<string, string> text = s => {
                if (s == null) return "null";
                if (s.Length > 0) {
                    int i = IndexOf(texts, s);
                    if (i >= 0) return "same:" + holders[i];
                }
                return "s:" + Hex(Encoding.UTF8.GetBytes(s));
            };
            sb.Append("buildId ").Append(text(save.buildId)).Append('\n');
            texts.Add(save.buildId);
            holders.Add("buildId");
            sb.Append("levelId ").Append(save.levelId.ToString(CultureInfo.InvariantCulture)).Append('\n');
            sb.Append("gameTime ").Append(FloatBits(save.gameTime)).Append('\n');
            var raw = (ulong)DateField().GetValue(save.lastExitTime);
            sb.Append("lastExitTime ").Append(raw.ToString("x16")).Append('\n');
            sb.Append("lastFlushTime ").Append(FloatBits(save.lastFlushTime)).Append('\n');
            sb.Append("time ").Append(FloatBits(save.Time)).Append('\n');
            for (int i = 0; i < containers.Count; ++i) {
                var c = (SavedDataContainer)containers[i];
                sb.Append("container ").Append(c.hash.ToString(CultureInfo.InvariantCulture));
                sb.Append(c.Restored ? " 1 " : " 0 ").Append(text(c.json)).Append('\n');
                texts.Add(c.json);
                holders.Add(i.ToString(CultureInfo.InvariantCulture));
            }
            sb.Append(arrayLine).Append('\n').Append(listLine).Append('\n');
            return sb.ToString();
        }

        static GlobalSave Parse(string[] lines)
        {
            var save = new GlobalSave();
            var containers = new List<SavedDataContainer>();
            Func<string, string> text = t => {
                if (t == "null") return null;
                if (t == "same:buildId") return save.buildId;
                if (t.StartsWith("same:")) return containers[int.Parse(t.Substring(5))].json;
                if (t.StartsWith("s:")) return Encoding.UTF8.GetString(Unhex(t.Substring(2)));
                throw new FormatException("bad text: " + t);
            };
            foreach (var line in lines) {
                if (line.Length == 0) continue;
                var w = line.Split(' ');
                switch (w[0]) {
                    case "buildId": save.buildId = text(w[1]); break;
                    case "levelId": save.levelId = int.Parse(w[1], CultureInfo.InvariantCulture); break;
                    case "gameTime": save.gameTime = BitsFloat(w[1]); break;
                    case "lastFlushTime": save.lastFlushTime = BitsFloat(w[1]); break;
                    case "time": save.Time = BitsFloat(w[1]); break;
                    case "lastExitTime": {
                        object boxed = new DateTime(0);
                        DateField().SetValue(boxed, ulong.Parse(w[1], NumberStyles.HexNumber));
                        save.lastExitTime = (DateTime)boxed;
                        break;
                    }
                    case "container": {
                        var c = new SavedDataContainer();
                        c.hash = int.Parse(w[1], CultureInfo.InvariantCulture);
                        c.Restored = w[2] == "1";
                        c.json = text(w[3]);
                        containers.Add(c);
                        break;
                    }
                    case "saveObjects":
                        if (w.Length == 2 && w[1] == "null") break;
                        save.saveObjects = new SavedDataContainer[w.Length - 1];
                        for (int i = 1; i < w.Length; ++i) save.saveObjects[i - 1] = containers[int.Parse(w[i])];
                        break;
                    case "list": {
                        if (w.Length == 2 && w[1] == "null") break;
                        var list = new List<SavedDataContainer>();
                        var items = new SavedDataContainer[w.Length - 3];
                        if (w.Length == 4 && w[3] == "=saveObjects") {
                            items = save.saveObjects;
                        } else {
                            for (int i = 3; i < w.Length; ++i) {
                                items[i - 3] = w[i] == "-" ? null : containers[int.Parse(w[i])];
                            }
                        }
                        ListField("_items").SetValue(list, items);
                        ListField("_size").SetValue(list, int.Parse(w[1], CultureInfo.InvariantCulture));
                        ListField("_version").SetValue(list, int.Parse(w[2], CultureInfo.InvariantCulture));
                        save.saveObjectsList = list;
                        break;
                    }
                    default: throw new FormatException("unknown line: " + line);
                }
            }
            return save;
        }
    }
}
