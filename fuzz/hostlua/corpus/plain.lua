local t = {1, 2}
for i = 1, #t do
  t[i] = t[
i] * 2 -- x
end
