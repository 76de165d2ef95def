[playlist]
NumberOfEntries=4
File1=music/menu.mid
Title1=Lantern Moss
File2=music/runner.mid
Title2=Scale Runner
File3=music/coils.mid
Title3=Copper Coils
File4=music/orchard.mid
Title4=Neon Orchard
Version=2
